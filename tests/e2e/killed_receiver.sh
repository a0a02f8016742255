#!/usr/bin/env bash
# A receiver killed mid-receive leaves no file that looks finished. A wendrift-cli receiver is
# sent two files by a hand-played sender and killed with SIGKILL while the second arrives: the
# save folder then holds the first file whole and nothing else. A receiver started again takes
# a file as before and clears the hidden partial files an earlier run left there. Runs in a
# network namespace of its own, so no beacon leaves the machine; needs root for it and exits
# 77 (skipped) without it.
#
# Usage: killed_receiver.sh PATH/TO/wendrift-cli
set -uo pipefail

CLI=$(realpath "${1:?usage: $0 PATH/TO/wendrift-cli}")
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

in_own_network_namespace "$@"

WORK=$(mktemp -d "${TMPDIR:-/tmp}/wendrift-killed.XXXXXX")
SAVE="$WORK/save"
RECEIVER=

cleanup() {
    [ -n "$RECEIVER" ] && kill -KILL "$RECEIVER" 2>/dev/null && wait "$RECEIVER" 2>/dev/null
    rm -rf "$WORK"
}
trap cleanup EXIT
trap 'exit 1' INT TERM

fail() {
    echo "FAIL: $*"
    for log in receiver.out receiver.err again.out again.err small.out small.err; do
        [ -f "$WORK/$log" ] && { echo "--- $log"; cat "$WORK/$log"; }
    done
    echo "--- the save folder"; ls -la "$SAVE"
    exit 1
}

# A transfer header: sender name, then name and size of each file.
header() {
    perl -e 'my $sender = shift; print pack("N/a* N", $sender, @ARGV / 2);
             while (my ($name, $size) = splice(@ARGV, 0, 2)) { print pack("N/a* q>", $name, $size) }' "$@"
}

PORT=$(free_port)
WD=("$CLI" --config-dir "$WORK/config" --port "$PORT")
mkdir "$SAVE"
head -c 100000 /dev/urandom > "$WORK/first.bin"
head -c 10000 /dev/urandom > "$WORK/small.bin"

"${WD[@]}" receive --accept-all --into "$SAVE" > "$WORK/receiver.out" 2> "$WORK/receiver.err" &
RECEIVER=$!
wait_for_listener "$PORT" || fail "the receiver did not listen"

exec 3<>"/dev/tcp/127.0.0.1/$PORT"
header Eve first.bin 100000 second.bin 200000000 >&3
[ "$(head -c 1 <&3 | od -An -tu1 | tr -d ' ')" = 1 ] || fail "the request was not accepted"
cat "$WORK/first.bin" >&3
head -c 20000000 /dev/zero >&3
for _ in $(seq 100); do
    [ -f "$SAVE/first.bin" ] && [ "$(bytes_being_received "$RECEIVER" "$SAVE")" -gt 0 ] && break
    sleep 0.1
done
[ -f "$SAVE/first.bin" ] || fail "the first file was not saved"
[ "$(bytes_being_received "$RECEIVER" "$SAVE")" -gt 0 ] || fail "the receiver was not writing the second file"
kill -KILL "$RECEIVER"
wait "$RECEIVER" 2>/dev/null
RECEIVER=
exec 3>&-

[ "$(ls -A "$SAVE")" = first.bin ] || fail "the killed receive left more than its finished file"
cmp -s "$WORK/first.bin" "$SAVE/first.bin" || fail "the finished file arrived changed"

# What a receive on a file system without unnamed files would have left: a hidden partial
# file no one holds, last written an hour ago.
printf partial > "$SAVE/.wendrift-0123abcd.part"
touch -d '1 hour ago' "$SAVE/.wendrift-0123abcd.part"

"${WD[@]}" receive --accept-all --into "$SAVE" > "$WORK/again.out" 2> "$WORK/again.err" &
RECEIVER=$!
wait_for_listener "$PORT" || fail "the receiver did not listen again"
"${WD[@]}" send "$WORK/small.bin" --to "127.0.0.1:$PORT" > "$WORK/small.out" 2> "$WORK/small.err" ||
    fail "the file sent after the kill did not arrive"
cmp -s "$WORK/small.bin" "$SAVE/small.bin" || fail "the file sent after the kill arrived changed"
[ "$(ls -A "$SAVE" | tr '\n' ' ')" = "first.bin small.bin " ] ||
    fail "the earlier run's hidden partial file was not cleared"

kill -INT "$RECEIVER"
wait "$RECEIVER"
RECEIVER=
echo "PASS: a receiver killed mid-file left only its finished file; started again, it took a" \
    "file and cleared an earlier run's partial file"
