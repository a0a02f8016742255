#!/usr/bin/env bash
# Two wendrift-cli processes on one config folder, as a user may run them: a receiver that
# keeps running and sends beside it, over loopback. Every transfer of both stays in the
# history the two share. Runs in a network namespace of its own, so that no beacon leaves
# the machine; needs root for it and exits 77 (skipped) without it.
#
# Usage: shared_config.sh PATH/TO/wendrift-cli
set -uo pipefail

CLI=$(realpath "${1:?usage: $0 PATH/TO/wendrift-cli}")
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
in_own_network_namespace "$@"

WORK=$(mktemp -d "${TMPDIR:-/tmp}/wendrift-shared.XXXXXX")
CONFIG="$WORK/config"
RECEIVER=

cleanup() {
    [ -n "$RECEIVER" ] && kill -KILL "$RECEIVER" 2>/dev/null
    rm -rf "$WORK"
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*"
    echo "--- receiver's output"; cat "$WORK/receiver.log"
    echo "--- history"; "$CLI" --config-dir "$CONFIG" history
    exit 1
}

PORT=$(free_port)
mkdir -p "$WORK/files"
for name in one two three; do
    head -c 100000 /dev/urandom > "$WORK/files/$name.bin"
done

"$CLI" --config-dir "$CONFIG" --port "$PORT" receive --accept-all --into "$WORK/received" \
    > "$WORK/receiver.log" 2>&1 &
RECEIVER=$!
wait_for_listener "$PORT"

for name in one two three; do
    "$CLI" --config-dir "$CONFIG" send "$WORK/files/$name.bin" --to "127.0.0.1:$PORT" \
        > "$WORK/send-$name.log" 2>&1 || fail "sending $name.bin: $(cat "$WORK/send-$name.log")"
    cmp -s "$WORK/files/$name.bin" "$WORK/received/$name.bin" || fail "$name.bin arrived changed"
done

# Each send wrote its record while the receiver kept its own in memory; the receiver's
# writes after each file must have kept the sender's records.
kill -INT "$RECEIVER"
wait "$RECEIVER"
RECEIVER=
history=$("$CLI" --config-dir "$CONFIG" history --json)
for name in one two three; do
    for direction in sending receiving; do
        count=$(grep -c "\"direction\":\"$direction\".*\"fileName\":\"$name.bin\"\|\"fileName\":\"$name.bin\".*\"direction\":\"$direction\"" <<< "$history")
        [ "$count" = 1 ] || fail "$direction $name.bin is in the history $count times"
    done
done
[ "$(grep -c '"status":"completed"' <<< "$history")" = 6 ] || fail "not every record is completed"
echo "PASS: 3 sends beside a running receiver on one config folder; 6 records kept"
