#!/usr/bin/env bash
# The desktop program draws the same window under a German locale as under "C": its Qt application
# takes the user's locale, but numbers keep their decimal point. Skips (77) without the locale.
# Usage: desktoplocale.sh LUMETRA TRACE_FILE
set -euo pipefail
program=$1 trace=$2
locale -a 2>/dev/null | grep -qix 'de_DE.utf8' || { echo "the locale de_DE.UTF-8 is not installed (scripts/test generates it)"; exit 77; }
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
for name in C de_DE.UTF-8; do
    LC_ALL=$name QT_QPA_PLATFORM=offscreen "$program" --analyse --screenshot "$scratch/$name.png" "$trace" 2>/dev/null
done
cmp -s "$scratch/C.png" "$scratch/de_DE.UTF-8.png" || { echo "the window differs under LC_ALL=de_DE.UTF-8"; exit 1; }
