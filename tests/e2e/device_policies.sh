#!/usr/bin/env bash
# Receive policies between two wendrift-cli processes on two network namespaces joined by a
# veth pair: a device trusted by a second process while the receiver runs has its files
# accepted without a question; blocked the same way, its sender hears "declined" at once and
# nothing is written; --accept-from takes a name or a code; a block holds even against
# --accept-all. Needs root; exits 77 (skipped) when it cannot make the namespaces.
#
# Usage: device_policies.sh PATH/TO/wendrift-cli
set -uo pipefail

CLI=$(realpath "${1:?usage: $0 PATH/TO/wendrift-cli}")
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

needs_root "create network namespaces"
command -v ip >/dev/null || skip "the ip tool (iproute2) is missing"

# The interface names must not look like a tunnel, bridge or VPN to discovery's filter.
NS_A="wendrift-policy-a-$$"
NS_B="wendrift-policy-b-$$"
IP_A=10.79.0.1
IP_B=10.79.0.2
WORK=$(mktemp -d "${TMPDIR:-/tmp}/wendrift-policy.XXXXXX")

cleanup() {
    for pid in $(jobs -p); do
        kill -KILL "$pid" 2>/dev/null
    done
    ip netns del "$NS_A" 2>/dev/null
    ip netns del "$NS_B" 2>/dev/null
    rm -rf "$WORK"
}
trap cleanup EXIT
trap 'exit 1' INT TERM

namespace_pair "$NS_A" "$NS_B" wpA wpB "$IP_A" "$IP_B"

empty() { [ -z "$(ls -A "$1")" ]; }

mkdir -p "$WORK/a/config" "$WORK/b/config" "$WORK/b/received"
printf '{"device_name": "Alpha"}\n' >"$WORK/a/config/preferences.json"
printf '{"device_name": "Bravo", "save_path": "%s"}\n' "$WORK/b/received" >"$WORK/b/config/preferences.json"
ON_A=(ip netns exec "$NS_A" "$CLI" --config-dir "$WORK/a/config")
ON_B=(ip netns exec "$NS_B" "$CLI" --config-dir "$WORK/b/config")

# A's identity is made at its first run; the receiver knows A by it from A's beacons.
"${ON_A[@]}" devices --wait 0 >/dev/null 2>&1
ID_A=$(sed -n 's/.*"device_id": *"\([^"]*\)".*/\1/p' "$WORK/a/config/preferences.json")
[ -n "$ID_A" ] || { echo "A has no device id"; exit 1; }

# Starts a receiver on B without a terminal; its PID lands in RECEIVER and its output in $1.
start_receiver() {
    local log=$1
    shift
    "${ON_B[@]}" receive "$@" >"$log" 2>&1 </dev/null &
    RECEIVER=$!
    for _ in $(seq 1 100); do
        grep -q '^Receiving as' "$log" && return 0
        sleep 0.1
    done
    echo "the receiver did not start:"
    show "$log"
    exit 1
}
stop_receiver() {
    kill -INT "$RECEIVER"
    wait "$RECEIVER"
}
# send NAME TARGET: sends a fresh file NAME to TARGET; its exit code lands in SENT.
send() {
    printf '%s\n' "$1" >"$WORK/$1"
    "${ON_A[@]}" send "$WORK/$1" --to "$2" >"$WORK/a/$1.log" 2>&1
    SENT=$?
}
requests() { grep -c '^Incoming File' "$1"; }

# --- a policy set by a second process while the receiver runs -----------------------------
start_receiver "$WORK/b/policies.log"
"${ON_B[@]}" devices --trust "$ID_A" >"$WORK/b/trust.log" 2>&1
check "devices --trust stores the policy" grep -q "are accepted automatically, up to 1.00 GB" \
    "$WORK/b/trust.log" || show "$WORK/b/trust.log"

send trusted.txt Bravo
check "a trusted device's send arrives without a question" \
    bash -c "[ $SENT -eq 0 ] && cmp -s '$WORK/trusted.txt' '$WORK/b/received/trusted.txt'" ||
    show "$WORK/a/trusted.txt.log"
check "  the receiver shows the request as accepted automatically" \
    grep -q '^Accepted automatically: the device is trusted.' "$WORK/b/policies.log" ||
    show "$WORK/b/policies.log"
check "  and asked nothing" bash -c "! grep -q 'No terminal to ask on' '$WORK/b/policies.log'"

"${ON_B[@]}" devices --block "$ID_A" >"$WORK/b/block.log" 2>&1
before=$(requests "$WORK/b/policies.log")
send blocked.txt Bravo
check "a blocked device's send is declined" \
    bash -c "[ $SENT -eq 1 ] && grep -q 'Receiver declined the request.' '$WORK/a/blocked.txt.log'" ||
    show "$WORK/a/blocked.txt.log"
check "  nothing of it is written" bash -c "[ ! -e '$WORK/b/received/blocked.txt' ]"
check "  and the receiver never saw a request" [ "$(requests "$WORK/b/policies.log")" -eq "$before" ] ||
    show "$WORK/b/policies.log"
stop_receiver

# The stored list is a JSON list of JSON texts, so their quotes stand escaped in the file.
kept() { grep -F "\\\"id\\\":\\\"$ID_A\\\"" "$WORK/b/config/preferences.json" | grep -F "$1" | grep -qF "$2"; }
check "the receiver kept A as seen, with its name, address and policy" \
    kept "\\\"name\\\":\\\"Alpha\\\",\\\"policy\\\":\\\"block\\\"" "\\\"address\\\":\\\"$IP_A\\\"" ||
    show "$WORK/b/config/preferences.json"

start_receiver "$WORK/b/accept-all.log" --accept-all
send blocked-anyway.txt Bravo
check "a block holds against --accept-all" \
    bash -c "[ $SENT -eq 1 ] && [ ! -e '$WORK/b/received/blocked-anyway.txt' ]" ||
    show "$WORK/b/accept-all.log"
stop_receiver

# --- --accept-from -----------------------------------------------------------------------
"${ON_B[@]}" devices --ask "$ID_A" >/dev/null 2>&1
start_receiver "$WORK/b/other.log" --accept-from Somebody
send unnamed.txt Bravo
check "a device not named by --accept-from is declined without a terminal" \
    bash -c "[ $SENT -eq 1 ] && grep -q 'No terminal to ask on.' '$WORK/b/other.log'" ||
    show "$WORK/b/other.log"
stop_receiver

CODE_A=$(code_of "$IP_A")
for named in alpha "$CODE_A" "$ID_A"; do
    start_receiver "$WORK/b/from.log" --accept-from Somebody --accept-from "$named"
    send "from-${named//[^a-z0-9]/}.txt" Bravo
    check "--accept-from $named accepts A's send" \
        bash -c "[ $SENT -eq 0 ] && grep -q '^Accepted.' '$WORK/b/from.log'" || show "$WORK/b/from.log"
    stop_receiver
done

"${ON_B[@]}" devices --forget "$ID_A" >"$WORK/b/forget.log" 2>&1
check "devices --forget names the device it forgot" grep -q "^Forgot Alpha ($ID_A)." "$WORK/b/forget.log" ||
    show "$WORK/b/forget.log"
"${ON_B[@]}" devices --forget "$ID_A" >/dev/null 2>&1
rc=$?
check "forgetting it again exits 3" [ "$rc" -eq 3 ]

if [ "$FAILURES" -gt 0 ]; then
    echo "$FAILURES check(s) failed"
    exit 1
fi
echo "all checks passed"
