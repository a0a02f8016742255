#!/usr/bin/env bash
# The app as a blind user meets it: the Orca screen reader runs over the accessibility bus
# on a virtual X server, and the app is driven by keys alone through a receive, a declined
# and a completed send, and the settings. Orca's speech goes to a log instead of a voice
# (nullspeech.py); the test waits for the lines a user must hear.
#
# The app runs in a network namespace of its own, joined by a veth pair to a second one
# where wendrift-cli sends and receives. Needs root; exits 77 (skipped) where namespaces,
# Orca or the accessibility bus are missing.
#
# Usage: orca.sh PATH/TO/wendrift PATH/TO/wendrift-cli
# With WENDRIFT_KEEP_LOGS set, the logs (speech, Orca's debug log, the app's output) stay.
set -uo pipefail

HERE=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$HERE/../e2e/lib.sh"

APP_IP=10.79.0.1
PEER_IP=10.79.0.2

# ---- Outside: the namespaces, then the session inside the app's one -------------------------
if [ "${1:-}" != "--session" ]; then
    APP=$(realpath "${1:?usage: $0 PATH/TO/wendrift PATH/TO/wendrift-cli}")
    CLI=$(realpath "${2:?usage: $0 PATH/TO/wendrift PATH/TO/wendrift-cli}")
    needs_root "create network namespaces"
    for tool in orca xdotool Xvfb dbus-run-session gsettings ip; do
        command -v "$tool" >/dev/null || skip "$tool is missing (scripts/setup.sh installs it)"
    done
    [ -x /usr/libexec/at-spi-bus-launcher ] || skip "the accessibility bus (at-spi2-core) is missing"

    NS_APP="wendrift-sr-a-$$"
    NS_PEER="wendrift-sr-b-$$"
    WORK=$(mktemp -d /tmp/wendrift-orca.XXXXXX)
    cleanup() {
        for ns in "$NS_PEER" "$NS_APP"; do
            ip netns pids "$ns" 2>/dev/null | xargs -r kill -KILL 2>/dev/null
            ip netns del "$ns" 2>/dev/null
        done
        if [ -n "${WENDRIFT_KEEP_LOGS:-}" ]; then echo "logs kept in $WORK"; else rm -rf "$WORK"; fi
    }
    trap cleanup EXIT
    trap 'exit 1' INT TERM

    ip netns add "$NS_APP" 2>/dev/null || skip "cannot create network namespaces here"
    ip netns add "$NS_PEER" || skip "cannot create network namespaces here"
    ip link add wsrApp netns "$NS_APP" type veth peer name wsrPeer netns "$NS_PEER" ||
        skip "cannot create a veth pair here"
    ip -n "$NS_APP" addr add "$APP_IP/24" dev wsrApp
    ip -n "$NS_PEER" addr add "$PEER_IP/24" dev wsrPeer
    for ns in "$NS_APP" "$NS_PEER"; do ip -n "$ns" link set lo up; done
    ip -n "$NS_APP" link set wsrApp up
    ip -n "$NS_PEER" link set wsrPeer up

    # A process namespace of its own too: Orca refuses to start beside another Orca of the
    # same user (the developer's own screen reader, say), and everything ends with the test.
    WENDRIFT_APP="$APP" WENDRIFT_CLI="$CLI" WENDRIFT_PEER_NETNS="$NS_PEER" WORK="$WORK" \
        ip netns exec "$NS_APP" unshare --pid --fork --mount-proc \
        dbus-run-session -- bash "$0" --session
    exit $?
fi

# ---- Inside: a private session bus in the app's namespace ------------------------------------
# The X server's socket folder is the session's own and it takes no lock file, so it meets
# no other X server on the machine, not even one left from an interrupted run.
export DISPLAY=:1
mkdir -p /tmp/.X11-unix
mount -t tmpfs -o mode=1777 tmpfs /tmp/.X11-unix || skip "cannot give the X server a folder of its own"
export XDG_RUNTIME_DIR=$WORK/runtime HOME=$WORK/home
export WENDRIFT_CONFIG_DIR=$WORK/config
export QT_ACCESSIBILITY=1 QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
export WENDRIFT_SPEECH_LOG=$WORK/speech.log
mkdir -p "$XDG_RUNTIME_DIR" "$HOME" "$WENDRIFT_CONFIG_DIR" "$WORK/orca" "$WORK/received"
chmod 700 "$XDG_RUNTIME_DIR"
: >"$WENDRIFT_SPEECH_LOG"

PIDS=()
stop_all() {
    # Orca first, by itself: it writes its log as it exits.
    [ -n "${ORCA_PID:-}" ] && kill "$ORCA_PID" 2>/dev/null
    sleep 1
    kill "${PIDS[@]}" 2>/dev/null
    wait "${PIDS[@]}" 2>/dev/null
}
trap stop_all EXIT

failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

# The speech so far, one line per text.
heard_lines() { wc -l <"$WENDRIFT_SPEECH_LOG"; }

# Waits up to SECONDS for a spoken line after line MARK that matches the extended regular
# expression; prints it. expect_speech MARK SECONDS REGEX WHAT
expect_speech() {
    local mark=$1 seconds=$2 regex=$3 what=$4 line
    for _ in $(seq $((seconds * 10))); do
        line=$(tail -n +$((mark + 1)) "$WENDRIFT_SPEECH_LOG" | grep -E -m1 -- "$regex")
        if [ -n "$line" ]; then
            echo "heard ($what): $line"
            return 0
        fi
        sleep 0.1
    done
    fail "$what: nothing matching /$regex/ was spoken; Orca said:"
    tail -n +$((mark + 1)) "$WENDRIFT_SPEECH_LOG" | sed 's/^/    /'
    return 1
}

# Whether a line after MARK matches: never_heard MARK REGEX WHAT
never_heard() {
    local line
    line=$(tail -n +$(($1 + 1)) "$WENDRIFT_SPEECH_LOG" | grep -E -m1 -- "$2")
    [ -z "$line" ] || fail "$3: Orca said \"$line\""
}

key() {
    xdotool key --clearmodifiers "$@"
    sleep 0.4
}

# Presses Tab until Orca speaks a line matching the regex, at most 20 times.
tab_to() {
    local mark
    for _ in $(seq 20); do
        mark=$(heard_lines)
        key Tab
        sleep 0.6
        tail -n +$((mark + 1)) "$WENDRIFT_SPEECH_LOG" | grep -qE -- "$1" && return 0
    done
    fail "Tab never reached /$1/"
    return 1
}

peer() { ip netns exec "$WENDRIFT_PEER_NETNS" "$@"; }

# ---- The desktop: X, the accessibility bus, Orca ---------------------------------------------
Xvfb "$DISPLAY" -nolock -screen 0 1024x900x24 -nolisten tcp >"$WORK/xvfb.log" 2>&1 &
PIDS+=($!)
for _ in $(seq 50); do xdotool getmouselocation >/dev/null 2>&1 && break; sleep 0.1; done
xdotool getmouselocation >/dev/null 2>&1 ||
    skip "the virtual X server did not start: $(tail -n 3 "$WORK/xvfb.log")"
gsettings set org.gnome.desktop.interface toolkit-accessibility true 2>/dev/null
/usr/libexec/at-spi-bus-launcher --launch-immediately >/dev/null 2>&1 &
PIDS+=($!)
sleep 1

cat >"$WORK/orca/user-settings.conf" <<'EOF'
{"general": {"speechServerFactory": "nullspeech", "enableSpeech": true,
             "enableBraille": false, "enableSound": false},
 "profiles": {"default": {"profile": ["Default", "default"]}},
 "pronunciations": {}, "keybindings": {}}
EOF
# Started through the system's Python, whose process is not named "orca": another Orca
# started with --replace elsewhere looks for that name and would stop this one.
PYTHONPATH="$HERE${PYTHONPATH:+:$PYTHONPATH}" \
    /usr/bin/python3 "$(command -v orca)" -u "$WORK/orca" --debug-file="$WORK/orca-debug.log" >"$WORK/orca.out" 2>&1 &
ORCA_PID=$!
for _ in $(seq 100); do
    grep -q "Speech log" "$WORK/orca-debug.log" 2>/dev/null && break
    kill -0 "$ORCA_PID" 2>/dev/null || break
    sleep 0.1
done
kill -0 "$ORCA_PID" 2>/dev/null || skip "Orca did not start: $(tail -n 3 "$WORK/orca.out")"
sleep 2

# ---- The app, past its first start -------------------------------------------------------------
cat >"$WENDRIFT_CONFIG_DIR/preferences.json" <<EOF
{"onboarding_seen": true, "device_name": "Listening Desk", "save_path": "$WORK/received"}
EOF
"$WENDRIFT_APP" >"$WORK/app.out" 2>&1 &
PIDS+=($!)
window=$(timeout 30 xdotool search --sync --onlyvisible --name '^Wendrift$' | head -1)
[ -n "$window" ] || { fail "the window did not show"; cat "$WORK/app.out"; exit 1; }
xdotool windowfocus --sync "$window"

mark=0
expect_speech $mark 15 "Wendrift frame" "the window is named"
expect_speech $mark 10 "Receive.*page tab" "the home screen starts on the Receive tab"

# ---- A receive, accepted -------------------------------------------------------------------------
head -c 300000 /dev/urandom >"$WORK/photo.jpg"
mark=$(heard_lines)
peer env WENDRIFT_CONFIG_DIR="$WORK/peer" "$WENDRIFT_CLI" --name "Maya's Laptop" \
    send "$WORK/photo.jpg" --to "$APP_IP" >"$WORK/peer-send.out" 2>&1 &
PIDS+=($!)
expect_speech "$mark" 20 "Incoming File.*dialog" "the request's dialog is spoken with its title"
expect_speech "$mark" 5 "Accept push button" "the focus is on Accept"
expect_speech "$mark" 5 "photo\.jpg" "the file names are read with the dialog"
sleep 1.5
mark=$(heard_lines)
key Return
expect_speech "$mark" 20 "Transfer Complete.*1 of 1 files received" "the receive's outcome"
expect_speech "$mark" 5 "Done push button" "the focus moves to Done"
cmp -s "$WORK/photo.jpg" "$WORK/received/photo.jpg" || fail "the received file differs"
mark=$(heard_lines)
key Return
expect_speech "$mark" 10 "Receive.*page tab" "back on the home screen's Receive tab"

# ---- A request its sender withdraws --------------------------------------------------------------
mark=$(heard_lines)
peer "$WENDRIFT_CLI" --config-dir "$WORK/withdrawing" --name "Maya's Laptop" \
    send "$WORK/photo.jpg" --to "$APP_IP" >"$WORK/withdrawing.out" 2>&1 &
PIDS+=($!)
expect_speech "$mark" 20 "Incoming File.*dialog" "a second request's dialog"
mark=$(heard_lines)
pkill -f -- "--config-dir $WORK/withdrawing"
expect_speech "$mark" 10 "request from Maya's Laptop was withdrawn" "a withdrawn request is told"
expect_speech "$mark" 5 "Receive page tab" "the focus goes back to the tab"

# ---- Two sends by address: one declined, one completed -------------------------------------------
send_by_address() {
    local port=$1
    mark=$(heard_lines)
    "$WENDRIFT_APP" "$WORK/photo.jpg" >>"$WORK/app.out" 2>&1
    expect_speech "$mark" 10 "1 shared file ready" "handed-in files are told"
    tab_to "Send to address" || return 1
    mark=$(heard_lines)
    key Return
    expect_speech "$mark" 10 "Send to address.*dialog" "the address dialog"
    xdotool type --delay 60 "$PEER_IP:$port"
    mark=$(heard_lines)
    key Return
    expect_speech "$mark" 10 "Send File push button" "the send screen opens on its send button"
    mark=$(heard_lines)
    key Return
}

# A receiver in the peer's namespace that answers one request so: receiver_on NAME MODE.
# It listens on $port and saves into $WORK/NAME.
receiver_on() {
    port=$(free_port)
    peer env WENDRIFT_CONFIG_DIR="$WORK/$1-config" "$WENDRIFT_CLI" --port "$port" \
        receive "$2" --once --into "$WORK/$1" >"$WORK/$1.out" 2>&1 &
    PIDS+=($!)
    sleep 1
}

receiver_on declined --decline-all
send_by_address "$port"
expect_speech "$mark" 20 "Transfer Interrupted.*0 of 1 files sent.*declined" "a declined send's outcome"
never_heard "$mark" "Transfer Complete" "a declined send sounds like a good one"
expect_speech "$mark" 5 "Done push button" "the focus moves to Done after the send"
mark=$(heard_lines)
key Return
expect_speech "$mark" 10 "Send.*page tab" "back on the home screen's Send tab"

receiver_on accepted --accept-all
send_by_address "$port"
expect_speech "$mark" 20 "Transfer Complete.*1 of 1 files sent" "a completed send's outcome"
cmp -s "$WORK/photo.jpg" "$WORK/accepted/photo.jpg" || fail "the sent file differs"
mark=$(heard_lines)
key Return

# ---- The settings ----------------------------------------------------------------------------------
mark=$(heard_lines)
key ctrl+comma
expect_speech "$mark" 10 "Settings panel" "the settings screen says where the user is"
tab_to "History push button"
mark=$(heard_lines)
key Return
expect_speech "$mark" 10 "History panel" "the history says where the user is"
expect_speech "$mark" 5 "Back push button" "the history opens on Back"
mark=$(heard_lines)
key Escape
expect_speech "$mark" 10 "Settings panel" "back in the settings"
tab_to "^Light\.?$" &&
    { mark=$(heard_lines); key space; expect_speech "$mark" 5 "Light theme" "the chosen theme"; }
mark=$(heard_lines)
key Escape
expect_speech "$mark" 10 "page tab" "back on the home screen"

if [ "$failures" -gt 0 ]; then
    echo "$failures failure(s); everything Orca said:"
    sed 's/^/    /' "$WENDRIFT_SPEECH_LOG"
    echo "the app's last lines:"
    tail -n 20 "$WORK/app.out" | sed 's/^/    /'
    exit 1
fi
echo "PASS: every outcome and screen was spoken"
