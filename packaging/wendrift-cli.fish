# fish completion for wendrift-cli

set -l commands devices receive send history doctor

complete -c wendrift-cli -f
complete -c wendrift-cli -l config-dir -x -a '(__fish_complete_directories)' -d 'Preference folder'
complete -c wendrift-cli -l name -x -d 'Device name for this run'
complete -c wendrift-cli -l port -x -d 'Transfer port'
complete -c wendrift-cli -s h -l help -d 'Show the help'

complete -c wendrift-cli -n "not __fish_seen_subcommand_from $commands" -a devices -d 'List the devices heard, or set a device\'s policy'
complete -c wendrift-cli -n "not __fish_seen_subcommand_from $commands" -a receive -d 'Wait for transfers and save the files'
complete -c wendrift-cli -n "not __fish_seen_subcommand_from $commands" -a send -d 'Send files and folders to a device'
complete -c wendrift-cli -n "not __fish_seen_subcommand_from $commands" -a history -d 'Print the stored transfer history'
complete -c wendrift-cli -n "not __fish_seen_subcommand_from $commands" -a doctor -d 'Tell why devices may not see each other'

complete -c wendrift-cli -n '__fish_seen_subcommand_from devices' -l wait -x -d 'How long to listen'
complete -c wendrift-cli -n '__fish_seen_subcommand_from devices' -l json -d 'One JSON object per device'
complete -c wendrift-cli -n '__fish_seen_subcommand_from devices' -l trust -x -d 'Accept this device automatically'
complete -c wendrift-cli -n '__fish_seen_subcommand_from devices' -l block -x -d 'Decline this device at once'
complete -c wendrift-cli -n '__fish_seen_subcommand_from devices' -l ask -x -d 'Ask about this device'
complete -c wendrift-cli -n '__fish_seen_subcommand_from devices' -l forget -x -d 'Forget this device'

complete -c wendrift-cli -n '__fish_seen_subcommand_from receive' -l into -x -a '(__fish_complete_directories)' -d 'Save into this folder for this run'
complete -c wendrift-cli -n '__fish_seen_subcommand_from receive' -l accept-all -d 'Accept every request'
complete -c wendrift-cli -n '__fish_seen_subcommand_from receive' -l decline-all -d 'Decline every request'
complete -c wendrift-cli -n '__fish_seen_subcommand_from receive' -l ask -d 'Ask about each request'
complete -c wendrift-cli -n '__fish_seen_subcommand_from receive' -l accept-from -x -d 'Accept this device without asking'
complete -c wendrift-cli -n '__fish_seen_subcommand_from receive' -l once -d 'Stop after the first request'

complete -c wendrift-cli -n '__fish_seen_subcommand_from send' -F
complete -c wendrift-cli -n '__fish_seen_subcommand_from send' -l to -x -d 'Device name, code or address'
complete -c wendrift-cli -n '__fish_seen_subcommand_from send' -l wait -x -d 'How long to wait for each device'

complete -c wendrift-cli -n '__fish_seen_subcommand_from history' -l json -d 'One record per line'
complete -c wendrift-cli -n '__fish_seen_subcommand_from doctor' -l wait -x -d 'How long to listen'
