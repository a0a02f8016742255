#!/usr/bin/env bash
# A host on two networks, a peer on each, each in a network namespace of its own: both peers
# and the host see each other both ways, each network hears the host's address on it, and a
# bridge and a tunnel made before the real network do not become the host's address. Then a
# network that drops broadcast: a peer sent to once is found again by unicast beacons. The
# doctor tells all of it, and finds a firewall rule that drops the transfer port.
# Needs root; exits 77 (skipped) when it cannot make the namespaces.
#
# Usage: network_links.sh PATH/TO/wendrift-cli
set -uo pipefail

CLI=$(realpath "${1:?usage: $0 PATH/TO/wendrift-cli}")
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

needs_root "create network namespaces"
command -v ip >/dev/null || skip "the ip tool (iproute2) is missing"
command -v nft >/dev/null || skip "nft (nftables) is missing"
command -v socat >/dev/null || skip "socat is missing"

HOST="wendrift-links-h-$$"
LAN="wendrift-links-l-$$"
LAB="wendrift-links-b-$$"
WORK=$(mktemp -d "${TMPDIR:-/tmp}/wendrift-links.XXXXXX")

cleanup() {
    for pid in $(jobs -p); do
        kill -KILL "$pid" 2>/dev/null
    done
    for ns in "$HOST" "$LAN" "$LAB"; do
        ip netns del "$ns" 2>/dev/null
    done
    rm -rf "$WORK"
}
trap cleanup EXIT
trap 'exit 1' INT TERM

for ns in "$HOST" "$LAN" "$LAB"; do
    ip netns add "$ns" 2>/dev/null || skip "cannot create network namespaces here"
    ip -n "$ns" link set lo up
done
# Made first, so the system lists them before the real networks.
ip -n "$HOST" link add virbr0 type bridge || skip "cannot create a bridge here"
ip -n "$HOST" addr add 192.168.122.1/24 dev virbr0
ip -n "$HOST" link set virbr0 up
ip -n "$HOST" tuntap add dev tun0 mode tun || skip "cannot create a tun device here"
ip -n "$HOST" addr add 10.8.0.2/24 dev tun0
ip -n "$HOST" link set tun0 up
# The host's two networks: 192.168.77.0/24 with the default route, and 10.50.0.0/24.
ip link add hlan netns "$HOST" type veth peer name plan netns "$LAN" || skip "cannot create a veth pair"
ip link add hlab netns "$HOST" type veth peer name plab netns "$LAB"
ip -n "$HOST" addr add 192.168.77.10/24 dev hlan
ip -n "$HOST" addr add 10.50.0.1/24 dev hlab
ip -n "$LAN" addr add 192.168.77.20/24 dev plan
ip -n "$LAB" addr add 10.50.0.2/24 dev plab
for pair in "$HOST hlan" "$HOST hlab" "$LAN plan" "$LAB plab"; do
    ip -n ${pair% *} link set ${pair#* } up
done
ip -n "$HOST" route add default via 192.168.77.1 dev hlan

FAILURES=0
pass() { echo "ok   - $*"; }
fail() {
    echo "FAIL - $*"
    FAILURES=$((FAILURES + 1))
}

# Each side's preference folder with only a name and a save folder: no peer kept yet.
fresh_configs() {
    for side in host lan lab; do
        mkdir -p "$WORK/$side/config" "$WORK/$side/received"
        printf '{"device_name": "%s", "save_path": "%s"}\n' "$side" "$WORK/$side/received" \
            >"$WORK/$side/config/preferences.json"
    done
}
fresh_configs
on() { # on SIDE NAMESPACE ARGS...: the tool with that side's preference folder
    local side=$1 ns=$2
    shift 2
    ip netns exec "$ns" "$CLI" --config-dir "$WORK/$side/config" "$@"
}
start_receiver() { # start_receiver SIDE NAMESPACE: in the background, accepting everything
    # Not through `on`: `ip netns exec` becomes the tool, so $! and its signals reach it.
    ip netns exec "$2" "$CLI" --config-dir "$WORK/$1/config" receive --accept-all \
        >"$WORK/$1.receive.log" 2>&1 </dev/null &
    for _ in $(seq 1 100); do
        grep -q '^Receiving as' "$WORK/$1.receive.log" && return 0
        sleep 0.1
    done
    echo "the $1 receiver did not start:"
    cat "$WORK/$1.receive.log"
    return 1
}
# The address a side lists the named device at, from `devices --json`; empty when unheard.
heard_at() { # heard_at SIDE NAMESPACE NAME SECONDS
    on "$1" "$2" devices --json --wait "$4" 2>/dev/null |
        /usr/bin/python3 -c '
import json, sys
for line in sys.stdin:
    device = json.loads(line)
    if device["name"] == sys.argv[1]:
        print(device["ip"])' "$3"
}
expect_heard() { # expect_heard SIDE NAMESPACE NAME ADDRESS
    local got
    got=$(heard_at "$1" "$2" "$3" 4)
    if [ "$got" = "$4" ]; then
        pass "$1 hears $3 at $4"
    else
        fail "$1 hears $3 at '${got:-nothing}', expected $4"
    fi
}

# --- both ways on both networks ----------------------------------------------------------
start_receiver host "$HOST" || exit 1
start_receiver lan "$LAN" || exit 1
start_receiver lab "$LAB" || exit 1
expect_heard lan "$LAN" host 192.168.77.10
expect_heard lab "$LAB" host 10.50.0.1
expect_heard host "$HOST" lan 192.168.77.20
expect_heard host "$HOST" lab 10.50.0.2
# The doctor on the host, beside its own receiver: what it uses, leaves out and hears.
on host "$HOST" doctor --wait 3 192.168.77.20 >"$WORK/doctor.log" 2>&1
doctor_exit=$?
doctor_failures=$FAILURES
for line in \
    "ok: Looks for devices on hlan as 192.168.77.10 (network 192.168.77.0/24)." \
    "ok: Looks for devices on hlab as 10.50.0.1 (network 10.50.0.0/24)." \
    "ok: This device's own beacon comes back on hlan." \
    "ok: This device's own beacon comes back on hlab." \
    "ok: Heard lan (192.168.77.20) on hlan." \
    "ok: Heard lab (10.50.0.2) on hlab." \
    "ok: TCP port 45679 is open for incoming files." \
    "ok: No firewall is active on this device." \
    "ok: Wendrift answers at 192.168.77.20 on TCP port 45679: heard lan (192.168.77.20) on hlan."; do
    grep -qxF "$line" "$WORK/doctor.log" || fail "the doctor did not say: $line"
done
grep -q '^ok: Leaves out virbr0 (192.168.122.1): ' "$WORK/doctor.log" &&
    grep -q '^ok: Leaves out tun0 (10.8.0.2): ' "$WORK/doctor.log" ||
    fail "the doctor does not tell why virbr0 and tun0 are left out"
[ "$doctor_exit" -eq 0 ] || fail "the doctor exited $doctor_exit with nothing wrong"
if [ "$FAILURES" -eq "$doctor_failures" ]; then
    pass "the doctor tells the networks, the beacons and the peers"
else
    sed 's/^/       | /' "$WORK/doctor.log"
fi

grep -q '^Receiving as host .*192\.168\.77\.10' "$WORK/host.receive.log" &&
    pass "the host is known by its default route's address" ||
    fail "the host announces itself as: $(grep '^Receiving as' "$WORK/host.receive.log")"
# A beacon is believed only from the network of the interface it came in on: on hlab, a
# sender claiming an address of hlan's network is ignored; one on hlab's network is listed.
ip -n "$LAB" addr add 192.168.77.99/32 dev plab
beacon() { # beacon NAME SOURCE: broadcast onto the lab network from that source address
    printf 'WENDRIFT:{"id":"%s","name":"%s","ip":"%s","port":45679}' "$(printf '%s' "$1" | md5sum | cut -c1-16)" \
        "$1" "$2" | ip netns exec "$LAB" socat - "UDP4-DATAGRAM:10.50.0.255:45678,broadcast,bind=$2"
}
on host "$HOST" devices --json --wait 3 >"$WORK/heard.json" 2>/dev/null &
listener=$!
for _ in 1 2 3 4 5; do
    beacon spoof 192.168.77.99
    beacon honest 10.50.0.2
    sleep 0.4
done
wait "$listener"
if grep -q '"name":"honest"' "$WORK/heard.json" && ! grep -q '"name":"spoof"' "$WORK/heard.json"; then
    pass "a beacon from another network's address on hlab is ignored"
else
    fail "heard on hlab: $(grep -o '"name":"[^"]*"' "$WORK/heard.json" | tr '\n' ' ')"
fi

for pid in $(jobs -p); do
    kill -TERM "$pid"
    wait "$pid"
done

# --- a network that drops broadcast ------------------------------------------------------
# The peers heard above were kept; this part starts from devices that never met.
fresh_configs
for ns in "$HOST" "$LAB"; do
    ip netns exec "$ns" nft -f - <<'EOF'
table inet wendrift_test {
    chain input {
        type filter hook input priority 0;
        meta pkttype broadcast udp dport 45678 drop
    }
}
EOF
done
start_receiver lab "$LAB" || exit 1
got=$(heard_at host "$HOST" lab 4)
[ -z "$got" ] && pass "without broadcast the host does not hear lab" ||
    fail "the host heard lab at $got although broadcast is dropped"
printf 'hello\n' >"$WORK/note.txt"
if on host "$HOST" send "$WORK/note.txt" --to 10.50.0.2 >"$WORK/send.log" 2>&1; then
    pass "the host sends to lab by address"
else
    fail "the send by address failed:"
    cat "$WORK/send.log"
fi
grep -q '10.50.0.2:45679' "$WORK/host/config/preferences.json" &&
    pass "the host keeps lab's address" || fail "the host did not keep lab's address"
# The host's unicast beacons reach lab, which keeps the host and answers by unicast.
expect_heard host "$HOST" lab 10.50.0.2

# --- the doctor finds a firewall that drops the transfer port ------------------------------
ip netns exec "$LAN" nft -f - <<'EOF'
table inet wendrift_test {
    chain input {
        type filter hook input priority 0;
        tcp dport 45679 drop
    }
}
EOF
on lan "$LAN" doctor --wait 1 >"$WORK/doctor-blocked.log" 2>&1
doctor_exit=$?
if [ "$doctor_exit" -eq 1 ] &&
    grep -qx 'PROBLEM: The firewall (nftables) drops TCP port 45679: .*' "$WORK/doctor-blocked.log"; then
    pass "the doctor reports the dropped TCP port and exits 1"
else
    fail "the doctor exited $doctor_exit and said:"
    sed 's/^/       | /' "$WORK/doctor-blocked.log"
fi

[ "$FAILURES" -eq 0 ] || exit 1
