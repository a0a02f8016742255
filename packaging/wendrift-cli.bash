# bash completion for wendrift-cli

_wendrift_cli() {
    local cur prev words cword split
    _init_completion -s || return

    case $prev in
        --config-dir | --into)
            _filedir -d
            return
            ;;
        --name | --port | --wait | --to | --accept-from | --trust | --block | --forget)
            return
            ;;
    esac
    $split && return

    # The command is the first word that is neither an option nor an option's value.
    local command='' i
    for ((i = 1; i < cword; i++)); do
        case ${words[i]} in
            --config-dir | --name | --port | --into | --wait | --to | --accept-from | --trust | \
                --block | --forget) ((i++)) ;;
            -*) ;;
            *)
                command=${words[i]}
                break
                ;;
        esac
    done

    local global='--config-dir --name --port --help' options
    case $command in
        '')
            if [[ $cur == -* ]]; then
                options=$global
            else
                options='devices receive send history doctor'
            fi
            ;;
        devices) options="--wait --json --trust --block --ask --forget $global" ;;
        receive) options="--into --accept-all --decline-all --ask --accept-from --once $global" ;;
        send)
            if [[ $cur != -* ]]; then
                _filedir
                return
            fi
            options="--to --wait $global"
            ;;
        history) options="--json $global" ;;
        doctor) options="--wait $global" ;;
        *) return ;;
    esac
    COMPREPLY=($(compgen -W "$options" -- "$cur"))
} &&
    complete -F _wendrift_cli wendrift-cli
