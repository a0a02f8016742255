#!/usr/bin/env bash
# A receive that fills the disk: a wendrift-cli receiver saving into a 1 MiB tmpfs is sent a
# 4 MiB file over loopback. It warns of the missing space when the request comes, says that
# the save folder is full when the write fails, the send fails because the receiver said its
# write failed, no partial file stays behind, and the receiver goes on to take a small file. Needs root to mount the tmpfs; exits 77 (skipped)
# without it.
#
# Usage: disk_full.sh PATH/TO/wendrift-cli
set -uo pipefail

CLI=$(realpath "${1:?usage: $0 PATH/TO/wendrift-cli}")
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

needs_root "mount a tmpfs"
in_own_network_namespace "$@"

WORK=$(mktemp -d "${TMPDIR:-/tmp}/wendrift-disk-full.XXXXXX")
DISK="$WORK/disk"
MOUNTED=
RECEIVER=

cleanup() {
    [ -n "$RECEIVER" ] && kill -KILL "$RECEIVER" 2>/dev/null && wait "$RECEIVER" 2>/dev/null
    [ -n "$MOUNTED" ] && umount "$DISK"
    rm -rf "$WORK"
}
trap cleanup EXIT
trap 'exit 1' INT TERM

mkdir "$DISK"
mount -t tmpfs -o size=1m wendrift-disk-full "$DISK" || skip "cannot mount a tmpfs here"
MOUNTED=1

fail() {
    echo "FAIL: $*"
    for log in receiver.out receiver.err big.out big.err small.out small.err; do
        [ -f "$WORK/$log" ] && { echo "--- $log"; cat "$WORK/$log"; }
    done
    echo "--- the tmpfs"; ls -la "$DISK"
    exit 1
}

PORT=$(free_port)

# Both ends as one shell alias would run them: the same global options before each command
# (send has no use for --port and ignores it).
WD=("$CLI" --config-dir "$WORK/config" --port "$PORT")

head -c $((4 * 1024 * 1024)) /dev/urandom > "$WORK/big.bin"
head -c 10000 /dev/urandom > "$WORK/small.bin"

"${WD[@]}" receive --accept-all --into "$DISK" > "$WORK/receiver.out" 2> "$WORK/receiver.err" &
RECEIVER=$!
wait_for_listener "$PORT"

# The user's text is the same for a receiver that failed and one that just went away; the
# core's own warning, let through for this send, tells which.
QT_LOGGING_RULES="wendrift.*.warning=true" \
    "${WD[@]}" send "$WORK/big.bin" --to "127.0.0.1:$PORT" > "$WORK/big.out" 2> "$WORK/big.err"
status=$?
[ "$status" = 1 ] || fail "the send of a file larger than the disk exited $status, not 1"
grep -qx "wendrift-cli: Transfer failed. Please try again." "$WORK/big.err" ||
    fail "the failed send did not say the transfer failed"
grep -qx "\[FileTransfer\] Send error: Receiver failed while writing file data." "$WORK/big.err" ||
    fail "the sender was not told the receiver's write failed"
grep -qx "  Not enough free space: 4.00 MB needed, 1.00 MB free" "$WORK/receiver.out" ||
    fail "the receiver did not warn of the missing space"

# The receiving user, who can make room, is told why.
grep -qx "Not enough space in the save folder." "$WORK/receiver.err" ||
    fail "the receiver did not say the save folder is full"

# The receiver deletes the partial file before it tells the sender.
[ -z "$(ls -A "$DISK")" ] || fail "something was left in the full folder"
kill -0 "$RECEIVER" 2>/dev/null || fail "the receiver stopped"

"${WD[@]}" send "$WORK/small.bin" --to "127.0.0.1:$PORT" > "$WORK/small.out" 2> "$WORK/small.err" ||
    fail "the small file after the full disk was not sent"
cmp -s "$WORK/small.bin" "$DISK/small.bin" || fail "the small file arrived changed"
kill -0 "$RECEIVER" 2>/dev/null || fail "the receiver stopped after the small file"

# What the user reads: the tool's own lines, never the core's diagnostics ("[Tag] …"), except
# where they were asked for above.
for log in receiver.out receiver.err big.out small.out small.err; do
    ! grep -q '^\[' "$WORK/$log" || fail "a diagnostic line reached $log"
done
[ "$(grep -c "Not enough free space" "$WORK/receiver.out")" = 1 ] ||
    fail "the small file was warned about too"

kill -INT "$RECEIVER"
wait "$RECEIVER"
RECEIVER=
echo "PASS: a 4 MiB file into a 1 MiB tmpfs failed with a warning, the sender told of the failed" \
    "write and nothing left behind; the receiver then took a small file"
