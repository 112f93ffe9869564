# bash completion for lumetra-cli. The commands come from "lumetra-cli --help" and the options of a
# command from "lumetra-cli COMMAND --help", so the completion follows the program it completes.

_lumetra_cli_commands() {
    "$1" --help 2>/dev/null | awk '/^Commands:/ { listing = 1; next } /^$/ { listing = 0 }
                                   listing && /^  [^ ]/ { print $1 }'
}

# Adds the folders and the files matching the pattern (in any letter case) to the completions.
_lumetra_cli_files() {
    local pattern=$1 shopt_before
    shopt_before=$(shopt -p extglob nocasematch)
    shopt -s extglob nocasematch
    compopt -o filenames 2>/dev/null
    COMPREPLY+=($(compgen -d -- "$cur") $(compgen -f -X "!$pattern" -- "$cur"))
    eval "$shopt_before"
}

_lumetra_cli() {
    local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD - 1]} program=${COMP_WORDS[0]}
    local command="" i
    for ((i = 1; i < COMP_CWORD; i++)); do
        case ${COMP_WORDS[i]} in
        --language | --codepage) ((i++)) ;;
        -*) ;;
        *)
            command=${COMP_WORDS[i]}
            break
            ;;
        esac
    done

    case $prev in
    --language)
        COMPREPLY=($(compgen -W "en zh-CN zh-TW" -- "$cur"))
        return
        ;;
    --codepage)
        COMPREPLY=($(compgen -W "WINDOWS-1252 GBK BIG5 UTF-8" -- "$cur"))
        return
        ;;
    --scenario)
        COMPREPLY=($(compgen -W "$("$program" simulate --list 2>/dev/null | grep -v '^ ')" -- "$cur"))
        _lumetra_cli_files "*.json"
        return
        ;;
    esac

    if [[ -z $command ]]; then
        if [[ $cur == -* ]]; then
            COMPREPLY=($(compgen -W "--help --version --man --language --codepage" -- "$cur"))
        else
            COMPREPLY=($(compgen -W "help $(_lumetra_cli_commands "$program")" -- "$cur"))
        fi
        return
    fi
    if [[ $command == help ]]; then
        COMPREPLY=($(compgen -W "$(_lumetra_cli_commands "$program")" -- "$cur"))
        return
    fi

    local usage
    usage=$("$program" "$command" --help 2>/dev/null | sed -n '1s/^Usage: //p')
    # An option followed by a value in the usage ("-o OUT.png", "--out DIR"): complete that value.
    if [[ $prev == -* ]]; then
        local value
        value=$(grep -o -- "$prev [A-Z][A-Za-z0-9._|]*" <<<"$usage" | head -n 1)
        value=${value#"$prev "}
        case $value in
        "") ;;
        *DIR*)
            compopt -o filenames 2>/dev/null
            COMPREPLY=($(compgen -d -- "$cur"))
            return
            ;;
        *.*)
            COMPREPLY=()
            _lumetra_cli_files "*.${value##*.}"
            return
            ;;
        *) return ;;
        esac
    fi
    if [[ $cur == -* ]]; then
        COMPREPLY=($(compgen -W "$(grep -o -- '-[-a-z][a-z-]*' <<<"$usage" | sort -u) --help --language --codepage" \
            -- "$cur"))
    else
        COMPREPLY=()
        _lumetra_cli_files "*.sor"
    fi
}

complete -F _lumetra_cli lumetra-cli
