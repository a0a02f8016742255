#!/usr/bin/env bash
# Captures the firewall test fixtures from the real tools, each inside a throw-away network
# namespace so the machine's own firewall is never touched. Needs root, nftables, iptables and ufw.
#   NAME.nft       nft rules           -> NAME.json, what `nft -j list ruleset` prints for them
#   NAME.iptables  iptables-restore    -> NAME.json, the same through iptables' nftables backend
#   NAME.ufw       ufw commands        -> NAME.rules, the user.rules ufw writes for them (ufw off)
set -euo pipefail
cd "$(dirname "$0")"

one_item_a_line='import json, sys
items = json.load(sys.stdin)["nftables"]
print("{\"nftables\": [\n" + ",\n".join(json.dumps(item) for item in items) + "\n]}")'

for rules in *.nft; do
    unshare -n sh -c 'nft -f "$1" && nft -j list ruleset' sh "$rules" |
        python3 -c "$one_item_a_line" >"${rules%.nft}.json"
done
for rules in *.iptables; do
    unshare -n sh -c 'iptables-restore <"$1" && nft -j list ruleset' sh "$rules" |
        python3 -c "$one_item_a_line" >"${rules%.iptables}.json"
done

root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
for commands in *.ufw; do
    rm -rf "$root"/* && mkdir -p "$root/etc/default" "$root/lib"
    cp -a /etc/ufw "$root/etc/" && cp -a /lib/ufw "$root/lib/" && cp /etc/default/ufw "$root/etc/default/"
    sed -i "s/^ENABLED=.*/ENABLED=no/" "$root/etc/ufw/ufw.conf"
    printf '*filter\n:ufw-user-input - [0:0]\n### RULES ###\nCOMMIT\n' >"$root/etc/ufw/user.rules"
    printf '[wendrift]\ntitle=Wendrift\ndescription=Send files between computers\nports=45678/udp|45679/tcp\n' \
        >"$root/etc/ufw/applications.d/wendrift"
    while read -r command; do
        # shellcheck disable=SC2086 # each line is one ufw command, split into its words
        unshare -n ufw --rootdir="$root" --datadir="$root" $command >/dev/null 2>&1
    done <"$commands"
    cat "$root/etc/ufw/user.rules" >"${commands%.ufw}.rules"
done
