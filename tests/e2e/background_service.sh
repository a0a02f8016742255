#!/usr/bin/env bash
# The background receiver as a user runs it: the installed wendrift-receive user service,
# started by a real systemd user manager that logs to a real journal. The manager runs in a
# mount namespace whose /run is its own (with the marks systemd looks for) and in a network
# namespace with only loopback, so that no beacon leaves the machine. The service must start
# and say so in the journal; the app's start beside it must be told that the service holds
# the ports, and stop it. Needs root and systemd; exits 77 (skipped) without them.
#
# Usage: background_service.sh BUILD_DIR PATH/TO/tst_background_receiver
set -uo pipefail

BUILD=$(realpath "${1:?usage: $0 BUILD_DIR TEST}")
STARTUP_TEST=$(realpath "${2:?usage: $0 BUILD_DIR TEST}")
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

for program in /lib/systemd/systemd /lib/systemd/systemd-journald systemctl journalctl; do
    command -v "$program" > /dev/null || skip "$program is missing"
done
in_own_network_namespace "$@"
if [ -z "${WENDRIFT_OWN_RUN:-}" ]; then
    unshare --mount --pid --fork true 2>/dev/null || skip "cannot make a mount namespace here"
    WENDRIFT_OWN_RUN=1 exec unshare --mount --pid --fork --mount-proc bash "$0" "$@"
fi

WORK=$(mktemp -d "${TMPDIR:-/tmp}/wendrift-service.XXXXXX")
trap 'rm -rf "$WORK"' EXIT
fail() {
    echo "FAIL: $*"
    echo "--- journal"
    journalctl --no-pager -o short-monotonic 2>&1 | tail -40
    exit 1
}
# Waits up to ten seconds for a command to succeed.
wait_until() {
    for _ in $(seq 100); do
        "$@" > /dev/null 2>&1 && return 0
        sleep 0.1
    done
    return 1
}

# A /run of our own, marked as a system booted with systemd, with a journal and a user manager.
mount --make-rprivate /
mount -t tmpfs tmpfs /run
mkdir -p /run/systemd/system /run/log/journal /run/user/0
chmod 700 /run/user/0
/lib/systemd/systemd-journald > "$WORK/journald.log" 2>&1 &
wait_until test -S /run/systemd/journal/stdout || skip "systemd-journald does not start here"
export XDG_RUNTIME_DIR=/run/user/0 HOME=$WORK/home
export XDG_CONFIG_HOME=$HOME/.config DBUS_SESSION_BUS_ADDRESS=unix:path=/run/user/0/bus
mkdir -p "$XDG_CONFIG_HOME" "$HOME/Downloads"
/lib/systemd/systemd --user > "$WORK/manager.log" 2>&1 &
wait_until systemctl --user is-system-running || skip "the systemd user manager does not start here"
systemctl --user set-environment HOME="$HOME" XDG_CONFIG_HOME="$XDG_CONFIG_HOME"

# Installed as a user installs it, and enabled as the README says.
cmake --install "$BUILD" --prefix "$WORK/prefix" > "$WORK/install.log" 2>&1 ||
    fail "cmake --install: $(cat "$WORK/install.log")"
systemctl --user link "$WORK/prefix/lib/systemd/user/wendrift-receive.service" > /dev/null ||
    fail "systemctl --user link"
systemctl --user enable --now wendrift-receive > /dev/null 2>&1 || fail "systemctl --user enable --now"
wait_until journalctl --no-pager -o cat -t wendrift-cli -g '^Receiving as' ||
    fail "the service did not say it receives"
line=$(journalctl --no-pager -o cat -t wendrift-cli -g '^Receiving as')
case $line in
    *"saving into $HOME/Downloads. Ctrl-C stops."*) ;;
    *) fail "the service's first line: $line" ;;
esac
grep -q $'\e' <<< "$(journalctl --no-pager -o cat -t wendrift-cli)" &&
    fail "the journal lines hold terminal escapes"

# The app's start beside it.
"$STARTUP_TEST" > "$WORK/startup.log" 2>&1 || { cat "$WORK/startup.log"; fail "the app's start beside the service"; }
systemctl --user is-active --quiet wendrift-receive && fail "the service still runs"
echo "ok"
