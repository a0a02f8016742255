#!/usr/bin/env bash
# Two wendrift-cli processes on two network namespaces joined by a veth pair: discovery by
# broadcast, sends by name, code and address, a decline, a cancel mid-file, and the history
# of both sides after a restart. Needs root; exits 77 (skipped) when it cannot make the
# namespaces.
#
# Usage: two_namespaces.sh PATH/TO/wendrift-cli
set -uo pipefail

CLI=$(realpath "${1:?usage: $0 PATH/TO/wendrift-cli}")
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

needs_root "create network namespaces"
command -v ip >/dev/null || skip "the ip tool (iproute2) is missing"

# Names unique to this run, so parallel runs do not meet. The interface names must not look
# like a tunnel, bridge or VPN to the network filter (no "tun", "tap-", "br-", "vpn", ...),
# or discovery would skip them.
NS_A="wendrift-e2e-a-$$"
NS_B="wendrift-e2e-b-$$"
IF_A=wdA
IF_B=wdB
IP_A=10.77.0.1
IP_B=10.77.0.2
WORK=$(mktemp -d "${TMPDIR:-/tmp}/wendrift-e2e.XXXXXX")

cleanup() {
    # Only this script's own background jobs that still run.
    for pid in $(jobs -p); do
        kill -KILL "$pid" 2>/dev/null
    done
    ip netns del "$NS_A" 2>/dev/null
    ip netns del "$NS_B" 2>/dev/null
    rm -rf "$WORK"
}
trap cleanup EXIT
trap 'exit 1' INT TERM

namespace_pair "$NS_A" "$NS_B" "$IF_A" "$IF_B" "$IP_A" "$IP_B"

# Each side has its own preference folder, with a name and save folder set as the app
# would store them, so the tool has to read them from there.
mkdir -p "$WORK/a/config" "$WORK/b/config" "$WORK/b/received" "$WORK/data"
printf '{"device_name": "Alpha"}\n' >"$WORK/a/config/preferences.json"
printf '{"device_name": "Bravo", "save_path": "%s"}\n' "$WORK/b/received" >"$WORK/b/config/preferences.json"

# The tool on each side. `ip netns exec` becomes the tool, so $! of a background run is the
# tool's own PID, and signals reach it.
ON_A=(ip netns exec "$NS_A" "$CLI" --config-dir "$WORK/a/config")
ON_B=(ip netns exec "$NS_B" "$CLI" --config-dir "$WORK/b/config")

# Starts a receiver on B in the background; its PID lands in RECEIVER and its output in $1.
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
    return 1
}

# Waits for a background process and answers its exit code; kills it after $2 seconds.
wait_for() {
    local pid=$1 limit=$2
    for _ in $(seq 1 $((limit * 10))); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    kill -0 "$pid" 2>/dev/null && kill -KILL "$pid"
    wait "$pid"
}

# --- test data ---------------------------------------------------------------------------
DATA=$WORK/data
printf 'first file\n' >"$DATA/one.txt"
head -c 300000 /dev/urandom >"$DATA/two.bin"
: >"$DATA/empty.dat"
mkdir -p "$DATA/folder/sub/deeper" "$DATA/folder/nothing"
printf 'inside\n' >"$DATA/folder/inner.txt"
printf 'hidden\n' >"$DATA/folder/.hidden"
head -c 70000 /dev/urandom >"$DATA/folder/sub/deeper/deep.bin"
ln -s "$DATA/one.txt" "$DATA/folder/link-to-one.txt"
ln -s "$DATA/folder/sub" "$DATA/folder/link-to-sub"
head -c $((200 * 1024 * 1024)) /dev/urandom >"$DATA/big.bin"
printf 'by address\n' >"$DATA/addr.txt"
printf 'by address and port\n' >"$DATA/addr-port.txt"
printf 'not wanted\n' >"$DATA/declined.txt"

CODE_A=$(code_of "$IP_A")
CODE_B=$(code_of "$IP_B")
RECEIVED=$WORK/b/received

# --- discovery ---------------------------------------------------------------------------
start_receiver "$WORK/b/receive.log" --accept-all || exit 1

"${ON_A[@]}" --name Alpha-scan devices --json --wait 5 >"$WORK/a/devices.json" 2>&1 &
SCAN_A=$!
"${ON_B[@]}" --name Bravo-scan devices --json --wait 5 >"$WORK/b/devices.json" 2>&1
wait_for "$SCAN_A" 10

matching() { # matching FILE FRAGMENT... : prints the lines that hold every fragment
    local file=$1
    shift
    local lines
    lines=$(cat "$file")
    for fragment in "$@"; do
        lines=$(grep -F -- "$fragment" <<<"$lines")
    done
    printf '%s' "$lines"
}
seen() { # seen FILE FRAGMENT... : one line holds every fragment
    [ -n "$(matching "$@")" ]
}
check "A discovers the receiving B by broadcast, with its code" \
    seen "$WORK/a/devices.json" '"name":"Bravo"' "\"code\":\"$CODE_B\"" "\"ip\":\"$IP_B\"" \
    '"port":45679' '"receiving":true' '"platform":"linux"' ||
    show "$WORK/a/devices.json"
check "B discovers A's scanner, with its code, not receiving" \
    seen "$WORK/b/devices.json" '"name":"Alpha-scan"' "\"code\":\"$CODE_A\"" "\"ip\":\"$IP_A\"" \
    '"receiving":false' ||
    show "$WORK/b/devices.json"
check "nobody lists itself" \
    bash -c "! grep -qF '\"name\":\"Alpha-scan\"' '$WORK/a/devices.json'"

# --- sends that arrive -------------------------------------------------------------------
same() { cmp -s "$1" "$2"; }

"${ON_A[@]}" send "$DATA/one.txt" "$DATA/two.bin" "$DATA/empty.dat" "$DATA/folder" --to Bravo \
    >"$WORK/a/send-name.log" 2>&1
rc=$?
check "a send by name exits 0" [ "$rc" -eq 0 ] || show "$WORK/a/send-name.log"
for pair in one.txt:one.txt two.bin:two.bin empty.dat:empty.dat folder/inner.txt:inner.txt \
    folder/.hidden:.hidden folder/sub/deeper/deep.bin:deep.bin; do
    check "  ${pair%%:*} arrived byte-identical" same "$DATA/${pair%%:*}" "$RECEIVED/${pair##*:}"
done
check "  links inside the folder were not followed" \
    bash -c "[ ! -e '$RECEIVED/link-to-one.txt' ] && [ \$(ls -A '$RECEIVED' | wc -l) -eq 6 ]"
check "  the empty file arrived empty" bash -c "[ -f '$RECEIVED/empty.dat' ] && [ ! -s '$RECEIVED/empty.dat' ]"

"${ON_A[@]}" send "$DATA/big.bin" --to "$CODE_B" >"$WORK/a/send-code.log" 2>&1
rc=$?
check "a 200 MiB send by code ($CODE_B) exits 0" [ "$rc" -eq 0 ] || show "$WORK/a/send-code.log"
check "  big.bin arrived byte-identical" \
    bash -c "[ \"\$(sha256sum <'$DATA/big.bin')\" = \"\$(sha256sum <'$RECEIVED/big.bin')\" ]"

"${ON_A[@]}" send "$DATA/addr.txt" --to "$IP_B" >"$WORK/a/send-address.log" 2>&1
rc=$?
check "a send by address exits 0" [ "$rc" -eq 0 ] || show "$WORK/a/send-address.log"
check "  addr.txt arrived byte-identical" same "$DATA/addr.txt" "$RECEIVED/addr.txt"
"${ON_A[@]}" send "$DATA/addr-port.txt" --to "$IP_B:45679" >"$WORK/a/send-port.log" 2>&1
rc=$?
check "a send by address:port exits 0" [ "$rc" -eq 0 ] || show "$WORK/a/send-port.log"
check "  addr-port.txt arrived byte-identical" same "$DATA/addr-port.txt" "$RECEIVED/addr-port.txt"
"${ON_A[@]}" send "$DATA/one.txt" --to "$IP_B" >"$WORK/a/send-again.log" 2>&1
check "  a second one.txt is saved beside the first as one(1).txt" same "$DATA/one.txt" "$RECEIVED/one(1).txt"

# --- errors ------------------------------------------------------------------------------
ip netns exec "$NS_B" "$CLI" --config-dir "$WORK/b2" receive --decline-all >"$WORK/b/busy.log" 2>&1 </dev/null
rc=$?
check "a second receiver on the busy port exits 1 and names the port" \
    bash -c "[ $rc -eq 1 ] && grep -q 45679 '$WORK/b/busy.log'" || show "$WORK/b/busy.log"
"${ON_A[@]}" send "$DATA/one.txt" --to Nobody --wait 1 >"$WORK/a/send-nobody.log" 2>&1
rc=$?
check "a send to an unknown name exits 3" [ "$rc" -eq 3 ] || show "$WORK/a/send-nobody.log"
"${ON_A[@]}" send "$DATA/missing.txt" --to Bravo >"$WORK/a/send-missing.log" 2>&1
rc=$?
check "a send of a missing file exits 2" [ "$rc" -eq 2 ] || show "$WORK/a/send-missing.log"

kill -INT "$RECEIVER"
wait_for "$RECEIVER" 10
rc=$?
check "an idle receiver stops on Ctrl-C with 0" [ "$rc" -eq 0 ] || show "$WORK/b/receive.log"

# --- decline -----------------------------------------------------------------------------
start_receiver "$WORK/b/decline.log" --decline-all --once --into "$WORK/b/declined" || exit 1
"${ON_A[@]}" send "$DATA/declined.txt" --to Bravo >"$WORK/a/send-declined.log" 2>&1
rc=$?
check "a declined send exits 1 with the receiver's answer" \
    bash -c "[ $rc -eq 1 ] && grep -q 'Receiver declined the request.' '$WORK/a/send-declined.log'" ||
    show "$WORK/a/send-declined.log"
wait_for "$RECEIVER" 10
rc=$?
check "  the declining receiver (--once) exits 1" [ "$rc" -eq 1 ] || show "$WORK/b/decline.log"
check "  nothing was written" bash -c "[ -z \"\$(ls -A '$WORK/b/declined')\" ]"

# --- cancel mid-file ---------------------------------------------------------------------
# Slow A's side of the link so the send is surely mid-file when it is interrupted.
SHAPED=""
if command -v tc >/dev/null; then
    if ip netns exec "$NS_A" tc qdisc add dev "$IF_A" root netem rate 40mbit 2>/dev/null; then
        SHAPED="netem"
    elif ip netns exec "$NS_A" tc qdisc add dev "$IF_A" root tbf rate 40mbit burst 64kb latency 200ms \
        2>/dev/null; then
        SHAPED="tbf"
    fi
fi
echo "# link shaping for the cancel: ${SHAPED:-none, so only the file size slows it}"

start_receiver "$WORK/b/cancel.log" --accept-all --once --into "$WORK/b/cancelled" || exit 1
"${ON_A[@]}" send "$DATA/big.bin" --to Bravo >"$WORK/a/send-cancel.log" 2>&1 &
SENDER=$!
started=0
for _ in $(seq 1 200); do
    if [ "$(bytes_being_received "$RECEIVER" "$WORK/b/cancelled")" -gt 1048576 ]; then
        started=1
        break
    fi
    sleep 0.05
done
check "the big send got under way" [ "$started" -eq 1 ]
kill -INT "$SENDER"
wait_for "$SENDER" 20
rc=$?
check "the sender interrupted mid-file exits 1, cancelled" \
    bash -c "[ $rc -eq 1 ] && grep -q 'Send cancelled.' '$WORK/a/send-cancel.log'" ||
    show "$WORK/a/send-cancel.log"
wait_for "$RECEIVER" 20
rc=$?
check "  the receiver (--once) exits 1" [ "$rc" -eq 1 ] || show "$WORK/b/cancel.log"
check "  no partial file is left on the receiver" bash -c "[ -z \"\$(ls -A '$WORK/b/cancelled')\" ]" ||
    ls -la "$WORK/b/cancelled"
[ -n "$SHAPED" ] && ip netns exec "$NS_A" tc qdisc del dev "$IF_A" root

# --- history after a restart -------------------------------------------------------------
"${ON_A[@]}" history --json >"$WORK/a/history.json" 2>&1
"${ON_B[@]}" history --json >"$WORK/b/history.json" 2>&1
count() { # count FILE FRAGMENT... : lines that hold every fragment
    matching "$@" | grep -c .
}
sent_ok=$(count "$WORK/a/history.json" '"direction":"sending"' '"status":"completed"')
received_ok=$(count "$WORK/b/history.json" '"direction":"receiving"' '"status":"completed"')
check "A's history lists the 10 files sent (found $sent_ok)" [ "$sent_ok" -eq 10 ] ||
    show "$WORK/a/history.json"
check "B's history lists the 10 files received (found $received_ok)" [ "$received_ok" -eq 10 ] ||
    show "$WORK/b/history.json"
check "A's history has the decline" \
    seen "$WORK/a/history.json" '"fileName":"declined.txt"' '"status":"failed"' \
    '"error":"Receiver declined the request."'
check "A's history has the cancelled send" \
    seen "$WORK/a/history.json" '"fileName":"big.bin"' '"status":"cancelled"'
check "B's history has the interrupted receive" \
    seen "$WORK/b/history.json" '"fileName":"big.bin"' '"status":"failed"' \
    '"error":"Sender disconnected or cancelled."'
check "B's history names the sender and its address" \
    seen "$WORK/b/history.json" '"fileName":"deep.bin"' '"peerName":"Alpha"' "\"peerIp\":\"$IP_A\"" \
    "\"savePath\":\"$RECEIVED/deep.bin\""
check "history is newest first" \
    bash -c "head -n 1 '$WORK/a/history.json' | grep -qF '\"status\":\"cancelled\"'"

if [ "$FAILURES" -gt 0 ]; then
    echo "$FAILURES check(s) failed"
    exit 1
fi
echo "all checks passed"
