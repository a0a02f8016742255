#compdef wendrift-cli
# zsh completion for wendrift-cli

local -a global
global=(
    '--config-dir[preference folder]:folder:_files -/'
    '--name[device name for this run]:name: '
    '--port[transfer port]:port: '
    '(- *)'{-h,--help}'[show the help]'
)

local curcontext=$curcontext state line ret=1
typeset -A opt_args

_arguments -C $global \
    '1:command:->command' \
    '*::argument:->argument' && ret=0

case $state in
command)
    local -a commands
    commands=(
        'devices:list the devices heard, or set what receiving does with a device'
        'receive:wait for transfers and save the files'
        'send:send files and folders to a device'
        'history:print the stored transfer history'
        'doctor:tell why devices may not see each other'
    )
    _describe -t commands 'wendrift-cli command' commands && ret=0
    ;;
argument)
    curcontext=${curcontext%:*:*}:wendrift-cli-$words[1]:
    case $words[1] in
    devices)
        _arguments $global \
            '--wait[how long to listen]:seconds: ' \
            '--json[one JSON object per device]' \
            '(--block --ask --forget)--trust[accept this device automatically]:device id: ' \
            '(--trust --ask --forget)--block[decline this device at once]:device id: ' \
            '(--trust --block --forget)--ask[ask about this device]:device id: ' \
            '(--trust --block --ask)--forget[forget this device]:device id: ' && ret=0
        ;;
    receive)
        _arguments $global \
            '--into[save into this folder for this run]:folder:_files -/' \
            '(--decline-all --ask)--accept-all[accept every request]' \
            '(--accept-all --ask)--decline-all[decline every request]' \
            '(--accept-all --decline-all)--ask[ask about each request]' \
            '*--accept-from[accept this device without asking]:device: ' \
            '--once[stop after the first request]' && ret=0
        ;;
    send)
        _arguments $global \
            '*--to[device name, code or address]:target: ' \
            '--wait[how long to wait for each device]:seconds: ' \
            '*:file:_files' && ret=0
        ;;
    history)
        _arguments $global '--json[one record per line]' && ret=0
        ;;
    doctor)
        _arguments $global '--wait[how long to listen]:seconds: ' '1::address: ' && ret=0
        ;;
    esac
    ;;
esac
return ret
