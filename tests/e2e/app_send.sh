#!/usr/bin/env bash
# Sending through the real app: the app runs in one network namespace under a virtual X
# server, a wendrift-cli receiver in another, joined by a veth pair. The test binary drives
# the app's screens as a user would and starts the receivers itself. Needs root; exits 77
# (skipped) when it cannot make the namespaces.
#
# Usage: app_send.sh PATH/TO/tst_app_send PATH/TO/wendrift-cli
set -uo pipefail

TEST=$(realpath "${1:?usage: $0 PATH/TO/tst_app_send PATH/TO/wendrift-cli}")
CLI=$(realpath "${2:?usage: $0 PATH/TO/tst_app_send PATH/TO/wendrift-cli}")
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

needs_root "create network namespaces"
command -v ip >/dev/null || skip "the ip tool (iproute2) is missing"
command -v xvfb-run >/dev/null || skip "xvfb-run is missing"

# Interface names that the network filter takes for an ordinary LAN (no "tun", "br-", ...).
NS_APP="wendrift-app-a-$$"
NS_PEER="wendrift-app-b-$$"

cleanup() {
    ip netns pids "$NS_PEER" 2>/dev/null | xargs -r kill -KILL 2>/dev/null
    ip netns pids "$NS_APP" 2>/dev/null | xargs -r kill -KILL 2>/dev/null
    ip netns del "$NS_APP" 2>/dev/null
    ip netns del "$NS_PEER" 2>/dev/null
}
trap cleanup EXIT
trap 'exit 1' INT TERM

ip netns add "$NS_APP" 2>/dev/null || skip "cannot create network namespaces here"
ip netns add "$NS_PEER" || skip "cannot create network namespaces here"
ip link add wdApp netns "$NS_APP" type veth peer name wdPeer netns "$NS_PEER" ||
    skip "cannot create a veth pair here"
ip -n "$NS_APP" addr add 10.78.0.1/24 dev wdApp
ip -n "$NS_PEER" addr add 10.78.0.2/24 dev wdPeer
for ns in "$NS_APP" "$NS_PEER"; do
    ip -n "$ns" link set lo up
done
ip -n "$NS_APP" link set wdApp up
ip -n "$NS_PEER" link set wdPeer up

# A slower link, so that a cancel surely lands mid-file.
if command -v tc >/dev/null; then
    ip netns exec "$NS_APP" tc qdisc add dev wdApp root tbf rate 80mbit burst 64kb latency 200ms \
        2>/dev/null || echo "# no link shaping: only the file size slows the cancelled send"
fi

WENDRIFT_CLI="$CLI" WENDRIFT_PEER_NETNS="$NS_PEER" \
    ip netns exec "$NS_APP" xvfb-run -a -s "-screen 0 1280x1024x24" "$TEST"
