#!/usr/bin/env bash
# The installed program: `cmake --install` into a temporary DESTDIR, then one check per case.
#   installtest.sh CASE BUILD_DIR SOURCE_DIR APP_ID MIME_TYPE VERSION "ICON_SIZES" [PYTHON PYTHON_DIR]
# A case whose tool is missing exits 77, which CTest reports as skipped.
set -uo pipefail
case_name=$1 build=$2 source=$3 app_id=$4 mime_type=$5 version=$6 icon_sizes=$7
python=${8:-/usr/bin/python3} python_dir=${9:-lib/python3/dist-packages}
root="$build/install-test/root"
usr="$root/usr"
scratch="$build/install-test/$case_name"

fail() {
    echo "FAIL: $*" >&2
    exit 1
}
need() {
    command -v "$1" >/dev/null || {
        echo "SKIP: $1 is not installed (./scripts/install-deps installs it)"
        exit 77
    }
}

rm -rf "$scratch" && mkdir -p "$scratch"

case $case_name in
install)
    rm -rf "$root"
    DESTDIR="$root" cmake --install "$build" --prefix /usr >"$scratch/log" || fail "cmake --install"
    # Everything lands under DESTDIR and the prefix.
    [ "$(ls "$root")" = usr ] || fail "files outside the prefix: $(ls "$root")"
    ;;
files)
    expected=(
        bin/lumetra bin/lumetra-cli libexec/lumetra/lumetra-cli-draw
        "share/applications/$app_id.desktop" "share/metainfo/$app_id.metainfo.xml"
        "share/mime/packages/$app_id.xml" "share/icons/hicolor/scalable/apps/$app_id.svg"
        share/man/man1/lumetra.1.gz share/man/man1/lumetra-cli.1.gz
        share/bash-completion/completions/lumetra-cli
        share/lumetra/demo/demo-1310.sor share/lumetra/demo/demo-1550.sor
    )
    for size in $icon_sizes; do expected+=("share/icons/hicolor/${size}x$size/apps/$app_id.png"); done
    for file in "${expected[@]}"; do [ -s "$usr/$file" ] || fail "missing $file"; done
    for program in lumetra lumetra-cli; do [ -x "$usr/bin/$program" ] || fail "$program is not executable"; done
    for size in $icon_sizes; do
        file "$usr/share/icons/hicolor/${size}x$size/apps/$app_id.png" | grep -q "PNG image data, $size x $size," ||
            fail "the ${size}x$size icon is not a PNG of that size"
    done
    ;;
desktop-entry)
    need desktop-file-validate
    entry="$usr/share/applications/$app_id.desktop"
    desktop-file-validate "$entry" || fail "desktop-file-validate"
    for line in "Exec=lumetra %F" "Icon=$app_id" "MimeType=$mime_type;" "StartupWMClass=lumetra"; do
        grep -qx "$line" "$entry" || fail "the desktop entry lacks $line"
    done
    grep -q "^Categories=.*Science;.*Engineering;" "$entry" || fail "categories"
    for language in zh_CN zh_TW; do grep -q "^Comment\[$language\]=" "$entry" || fail "no comment in $language"; done
    ;;
metainfo)
    need appstreamcli
    metainfo="$usr/share/metainfo/$app_id.metainfo.xml"
    appstreamcli validate --no-net "$metainfo" || fail "appstreamcli validate"
    grep -q "<release version=\"$version\"" "$metainfo" || fail "no release $version in the metainfo"
    grep -q "<mediatype>$mime_type</mediatype>" "$metainfo" || fail "the metainfo does not provide $mime_type"
    ;;
mime)
    need xmllint && need update-mime-database && need gio
    package="$usr/share/mime/packages/$app_id.xml"
    xmllint --noout "$package" || fail "xmllint"
    cp -r "$usr/share/mime" "$scratch/mime"
    XDG_DATA_DIRS="$scratch" update-mime-database "$scratch/mime" 2>"$scratch/warnings" || fail "update-mime-database"
    [ ! -s "$scratch/warnings" ] || fail "update-mime-database: $(cat "$scratch/warnings")"
    # The database of the temporary tree before the system's, as a file manager would read it.
    cp "$source/demo/demo-1310.sor" "$scratch/no-extension"
    cp "$source/demo/demo-1310.sor" "$scratch/UPPER.SOR"
    printf 'not a trace' >"$scratch/legacy.sor"
    for file in no-extension UPPER.SOR legacy.sor; do
        type=$(XDG_DATA_HOME="$scratch/none" XDG_DATA_DIRS="$scratch:/usr/share" \
            gio info -a standard::content-type "$scratch/$file" | sed -n 's/^ *standard::content-type: //p')
        [ "$type" = "$mime_type" ] || fail "$file is \"$type\", not $mime_type"
    done
    ;;
manual)
    need man
    for page in lumetra lumetra-cli; do
        path="$usr/share/man/man1/$page.1.gz"
        LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$path" >"$scratch/$page.txt" 2>"$scratch/$page.warnings" ||
            fail "man -l $page"
        [ ! -s "$scratch/$page.warnings" ] || fail "man -l $page: $(cat "$scratch/$page.warnings")"
        grep -q "^NAME" "$scratch/$page.txt" || fail "$page(1) has no NAME"
    done
    # Every command --help lists has its entry in the page.
    for command in $("$usr/bin/lumetra-cli" --help | awk '/^Commands:/ { on = 1; next } /^$/ { on = 0 }
                                                       on && /^  [^ ]/ { print $1 }'); do
        grep -q "^       $command " "$scratch/lumetra-cli.txt" || fail "lumetra-cli(1) lacks the command $command"
    done
    ;;
programs)
    # The installed programs run from the tree, without a display.
    for program in lumetra lumetra-cli; do
        output=$(env -u DISPLAY -u WAYLAND_DISPLAY "$usr/bin/$program" --version) || fail "$program --version"
        [[ $output == "$program $version"* ]] || fail "$program --version printed \"$output\""
        env -u DISPLAY -u WAYLAND_DISPLAY "$usr/bin/$program" --help >/dev/null || fail "$program --help"
    done
    "$usr/bin/lumetra-cli" info "$usr/share/lumetra/demo/demo-1310.sor" >"$scratch/info" || fail "lumetra-cli info"
    grep -q "^Traces: 2" "$scratch/info" || fail "lumetra-cli info: $(head -n 3 "$scratch/info")"
    # The commands that draw run through the drawing program in the installation's libexec folder.
    env -u DISPLAY -u WAYLAND_DISPLAY "$usr/bin/lumetra-cli" render "$usr/share/lumetra/demo/demo-1310.sor" \
        -o "$scratch/view.png" || fail "lumetra-cli render"
    file "$scratch/view.png" | grep -q "PNG image data" || fail "lumetra-cli render wrote no PNG"
    ;;
completion)
    output=$(PATH="$usr/bin:$PATH" bash -c '
        source "$1"
        COMP_WORDS=(lumetra-cli an); COMP_CWORD=1; _lumetra_cli; echo "${COMPREPLY[*]}"
        COMP_WORDS=(lumetra-cli info --j); COMP_CWORD=2; _lumetra_cli; echo "${COMPREPLY[*]}"
        ' _ "$usr/share/bash-completion/completions/lumetra-cli")
    [ "$output" = $'analyse\n--json' ] || fail "completions: $output"
    ;;
open-files)
    # What a file manager passes for "Open With": several absolute paths with spaces and non-ASCII names.
    folder="$scratch/Mes traces ü"
    mkdir -p "$folder"
    cp "$source/demo/demo-1310.sor" "$folder/光纤 Prüfung-1310.sor"
    cp "$source/demo/demo-1550.sor" "$folder/光纤 Prüfung-1550.sor"
    QT_QPA_PLATFORM=offscreen "$usr/bin/lumetra" --screenshot "$scratch/window.png" --analyse \
        "$folder/光纤 Prüfung-1310.sor" "$folder/光纤 Prüfung-1550.sor" 2>"$scratch/stderr" || fail "lumetra"
    ! grep "^lumetra:" "$scratch/stderr" || fail "lumetra reported a failure"
    [ -s "$scratch/window.png" ] || fail "no screenshot"
    ;;
python)
    # The module and lumetra-archive, imported from the installed tree by the system's Python.
    package="$usr/${python_dir#/usr/}/lumetra"
    for file in __init__.py __init__.pyi py.typed archive.py; do [ -e "$package/$file" ] || fail "missing $file"; done
    compgen -G "$package/_lumetra*.so" >/dev/null || fail "no compiled module in $package"
    [ -x "$usr/bin/lumetra-archive" ] || fail "lumetra-archive is not executable"
    [ "$(head -n 1 "$usr/bin/lumetra-archive")" = "#!/usr/bin/python3" ] || fail "lumetra-archive's interpreter"
    count=$(cd / && PYTHONPATH="$(dirname "$package")" "$python" -c \
        'import lumetra, sys; print(lumetra.read(sys.argv[1]).trace_count, lumetra.__file__)' \
        "$usr/share/lumetra/demo/demo-1310.sor") || fail "import lumetra"
    [[ $count == "2 $package/__init__.py" ]] || fail "lumetra.read gave: $count"
    PYTHONPATH="$(dirname "$package")" "$python" "$usr/bin/lumetra-archive" scan --help >/dev/null ||
        fail "lumetra-archive scan --help"
    ;;
*)
    fail "unknown case $case_name"
    ;;
esac
exit 0
