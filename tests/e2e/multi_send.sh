#!/usr/bin/env bash
# One wendrift-cli send to three wendrift-cli receivers at once, each receiver in a network
# namespace of its own on a link of its own to the sender's: found by name, by code and by
# address, two accept and one declines. Each device's outcome is a line of its own, and the
# exit code tells the decline. A name that matches nothing stops the send before any device
# gets a file. Needs root; exits 77 (skipped) when it cannot make the namespaces.
#
# Usage: multi_send.sh PATH/TO/wendrift-cli
set -uo pipefail

CLI=$(realpath "${1:?usage: $0 PATH/TO/wendrift-cli}")
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

needs_root "create network namespaces"
command -v ip >/dev/null || skip "the ip tool (iproute2) is missing"

SENDER="wendrift-multi-s-$$"
SIDES=(bravo charlie delta)
WORK=$(mktemp -d "${TMPDIR:-/tmp}/wendrift-multi.XXXXXX")
ns_of() { echo "wendrift-multi-$1-$$"; }

cleanup() {
    for pid in $(jobs -p); do
        kill -KILL "$pid" 2>/dev/null
    done
    ip netns del "$SENDER" 2>/dev/null
    for side in "${SIDES[@]}"; do
        ip netns del "$(ns_of "$side")" 2>/dev/null
    done
    rm -rf "$WORK"
}
trap cleanup EXIT
trap 'exit 1' INT TERM

ip netns add "$SENDER" 2>/dev/null || skip "cannot create network namespaces here"
ip -n "$SENDER" link set lo up
# Each receiver on a network of its own: 10.79.N.2, the sender 10.79.N.1 there.
n=0
for side in "${SIDES[@]}"; do
    n=$((n + 1))
    ns=$(ns_of "$side")
    ip netns add "$ns" || skip "cannot create network namespaces here"
    ip -n "$ns" link set lo up
    ip link add "wdS$n" netns "$SENDER" type veth peer name "wdR$n" netns "$ns" ||
        skip "cannot create a veth pair here"
    ip -n "$SENDER" addr add "10.79.$n.1/24" dev "wdS$n"
    ip -n "$ns" addr add "10.79.$n.2/24" dev "wdR$n"
    ip -n "$SENDER" link set "wdS$n" up
    ip -n "$ns" link set "wdR$n" up
done
DELTA_IP=10.79.3.2

mkdir -p "$WORK/sender/config" "$WORK/data"
printf '{"device_name": "Alpha"}\n' >"$WORK/sender/config/preferences.json"
for side in "${SIDES[@]}"; do
    mkdir -p "$WORK/$side/config" "$WORK/$side/received"
    printf '{"device_name": "%s", "save_path": "%s"}\n' "${side^}" "$WORK/$side/received" \
        >"$WORK/$side/config/preferences.json"
done

start_receiver() { # start_receiver SIDE ANSWER: in the background, in the side's namespace
    ip netns exec "$(ns_of "$1")" "$CLI" --config-dir "$WORK/$1/config" receive "$2" \
        >"$WORK/$1.receive.log" 2>&1 </dev/null &
    for _ in $(seq 1 100); do
        grep -q '^Receiving as' "$WORK/$1.receive.log" && return 0
        sleep 0.1
    done
    echo "the $1 receiver did not start:"
    show "$WORK/$1.receive.log"
    return 1
}
send() { ip netns exec "$SENDER" "$CLI" --config-dir "$WORK/sender/config" send "$@"; }

DATA=$WORK/data
printf 'for everyone\n' >"$DATA/note.txt"
head -c 3000000 /dev/urandom >"$DATA/photo.bin"

start_receiver bravo --accept-all || exit 1
start_receiver charlie --decline-all || exit 1
start_receiver delta --accept-all || exit 1

# --- a name that matches nothing: nothing is sent ----------------------------------------
send "$DATA/note.txt" --to Bravo --to Nobody --wait 3 >"$WORK/send-nobody.log" 2>&1
rc=$?
check "a send naming an unknown device among others exits 3" [ "$rc" -eq 3 ] ||
    show "$WORK/send-nobody.log"
check "  it names the device not found" grep -q 'no device Nobody found' "$WORK/send-nobody.log" ||
    show "$WORK/send-nobody.log"
check "  nothing reached Bravo" bash -c "[ -z \"\$(ls -A '$WORK/bravo/received')\" ]"

# --- three devices, one declining --------------------------------------------------------
CODE_CHARLIE=$(code_of 10.79.2.2)
send "$DATA/note.txt" "$DATA/photo.bin" --to Bravo --to "$CODE_CHARLIE" --to "$DELTA_IP" \
    --wait 10 >"$WORK/send.out" 2>"$WORK/send.err"
rc=$?
cat "$WORK/send.out" "$WORK/send.err" >"$WORK/send.log"
check "the send to three devices, one declining, exits 1" [ "$rc" -eq 1 ] || show "$WORK/send.log"
for label in Bravo Charlie "$DELTA_IP"; do
    check "  a line says the send to $label starts" \
        grep -qF "[$label] Sending 2 files" "$WORK/send.out" || show "$WORK/send.log"
done
check "  Bravo's outcome is a line of its own" \
    grep -qxF '[Bravo] Sent 2 files (2.86 MB) to Bravo.' "$WORK/send.out" || show "$WORK/send.log"
check "  Delta's outcome is a line of its own" \
    grep -qxF "[$DELTA_IP] Sent 2 files (2.86 MB) to $DELTA_IP." "$WORK/send.out" ||
    show "$WORK/send.log"
check "  Charlie's decline is a line of its own, on standard error" \
    grep -qxF 'wendrift-cli: [Charlie] Receiver declined the request.' "$WORK/send.err" ||
    show "$WORK/send.log"
for side in bravo delta; do
    for file in note.txt photo.bin; do
        check "  $file arrived byte-identical at ${side^}" \
            cmp -s "$DATA/$file" "$WORK/$side/received/$file"
    done
done
check "  nothing was written at Charlie" bash -c "[ -z \"\$(ls -A '$WORK/charlie/received')\" ]"

ip netns exec "$SENDER" "$CLI" --config-dir "$WORK/sender/config" history --json \
    >"$WORK/history.json" 2>&1
completed=$(grep -F '"status":"completed"' "$WORK/history.json" | grep -c .)
declined=$(grep -F '"error":"Receiver declined the request."' "$WORK/history.json" | grep -c .)
check "the history holds the 4 files sent and the 2 declined (found $completed and $declined)" \
    [ "$completed.$declined" = 4.2 ] || show "$WORK/history.json"

if [ "$FAILURES" -gt 0 ]; then
    echo "$FAILURES check(s) failed"
    exit 1
fi
echo "all checks passed"
