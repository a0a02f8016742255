#!/usr/bin/env bash
# The app on Wayland, under two headless compositors from Debian:
# - weston, which offers no input seat: the app starts and draws, with input methods off;
# - sway, whose seat takes keys from a virtual keyboard (wtype): the app starts with input
#   methods left on and draws its first frame (grim takes it); a receive is accepted with
#   Enter; a later start hands over a file with its activation token, which the running app
#   gives the compositor's activation protocol as it raises its window (the protocol trace
#   shows it); on the send screen Ctrl+O opens the file dialog, and the file is sent to a
#   nearby device, all by keys.
#
# The app runs in a network namespace of its own, joined by a veth pair to a second one
# where wendrift-cli sends and receives. Needs root; exits 77 (skipped) where namespaces
# cannot be made or neither compositor starts.
#
# Usage: wayland.sh PATH/TO/wendrift PATH/TO/wendrift-cli
# With WENDRIFT_KEEP_LOGS set, the logs and screenshots stay.
set -uo pipefail

HERE=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$HERE/../e2e/lib.sh"

APP_IP=10.81.0.1
PEER_IP=10.81.0.2

# ---- Outside: the namespaces, then the session inside the app's one -------------------------
if [ "${1:-}" != "--session" ]; then
    APP=$(realpath "${1:?usage: $0 PATH/TO/wendrift PATH/TO/wendrift-cli}")
    CLI=$(realpath "${2:?usage: $0 PATH/TO/wendrift PATH/TO/wendrift-cli}")
    needs_root "create network namespaces"
    command -v ip >/dev/null || skip "the ip tool (iproute2) is missing"

    NS_APP="wendrift-wl-a-$$"
    NS_PEER="wendrift-wl-b-$$"
    WORK=$(mktemp -d /tmp/wendrift-wayland.XXXXXX)
    chmod 755 "$WORK"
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
    ip link add wwlApp netns "$NS_APP" type veth peer name wwlPeer netns "$NS_PEER" ||
        skip "cannot create a veth pair here"
    ip -n "$NS_APP" addr add "$APP_IP/24" dev wwlApp
    ip -n "$NS_PEER" addr add "$PEER_IP/24" dev wwlPeer
    for ns in "$NS_APP" "$NS_PEER"; do ip -n "$ns" link set lo up; done
    ip -n "$NS_APP" link set wwlApp up
    ip -n "$NS_PEER" link set wwlPeer up

    # A process namespace of its own too, so that everything started inside ends with it.
    WENDRIFT_APP="$APP" WENDRIFT_CLI="$CLI" WENDRIFT_PEER_NETNS="$NS_PEER" WORK="$WORK" \
        ip netns exec "$NS_APP" unshare --pid --fork --mount-proc bash "$0" --session
    exit $?
fi

# ---- Inside --------------------------------------------------------------------------------------
PIDS=()
stop_all() {
    kill "${PIDS[@]}" 2>/dev/null
    wait "${PIDS[@]}" 2>/dev/null
}
trap stop_all EXIT

peer() { ip netns exec "$WENDRIFT_PEER_NETNS" "$@"; }

# Waits up to SECONDS for the command to succeed: within SECONDS COMMAND...
within() {
    local seconds=$1
    shift
    for _ in $(seq $((seconds * 10))); do
        "$@" && return 0
        sleep 0.1
    done
    return 1
}

# A fresh config folder past the first start, saving into $WORK/NAME-received:
# config_for NAME; prints the folder.
config_for() {
    local config=$WORK/$1-config
    mkdir -p "$config" "$WORK/$1-received"
    printf '{"onboarding_seen": true, "device_name": "Wayland Desk", "save_path": "%s"}\n' \
        "$WORK/$1-received" >"$config/preferences.json"
    echo "$config"
}

head -c 300000 /dev/urandom >"$WORK/photo.jpg"
ran_any=0

# ---- weston: no seat -----------------------------------------------------------------------------
weston_case() {
    command -v weston >/dev/null || { echo "# weston left out: it is missing"; return 1; }
    local runtime=$WORK/weston-runtime
    mkdir -p "$runtime" && chmod 700 "$runtime"
    XDG_RUNTIME_DIR=$runtime weston --backend=headless-backend.so --socket=wayland-weston \
        --idle-time=0 --width=1024 --height=900 >"$WORK/weston.log" 2>&1 &
    local compositor=$!
    PIDS+=("$compositor")
    if ! within 10 test -S "$runtime/wayland-weston"; then
        echo "# weston did not start: $(tail -n 2 "$WORK/weston.log")"
        return 1
    fi
    ran_any=1

    # Each frame the render loop draws is logged, so the first frame shows in the log.
    XDG_RUNTIME_DIR=$runtime WAYLAND_DISPLAY=wayland-weston QT_QPA_PLATFORM=wayland \
        WENDRIFT_CONFIG_DIR=$(config_for weston) HOME=$WORK \
        QT_LOGGING_RULES="qt.scenegraph.time.renderloop.debug=true" \
        "$WENDRIFT_APP" >"$WORK/weston-app.log" 2>&1 &
    local app=$!
    PIDS+=("$app")
    check "weston: the app draws a frame" \
        within 30 grep -qsE "frame rendered in|Frame rendered with" "$WORK/weston-app.log" ||
        show "$WORK/weston-app.log"
    sleep 2
    check "weston: the app still runs" kill -0 "$app" || show "$WORK/weston-app.log"
    check "weston: input methods are off where there is no seat" \
        grep -q "offers no input seat: input methods are off" "$WORK/weston-app.log"
    # Waited for: the next app takes the same ports.
    kill "$app" "$compositor" 2>/dev/null
    wait "$app" "$compositor" 2>/dev/null
}

# ---- sway: a seat and a virtual keyboard -----------------------------------------------------------
SWAY_RUNTIME=$WORK/sway-runtime

# sway refuses to run as root: it runs as nobody, and the app, as root, reaches its socket.
start_sway() {
    mkdir -p "$SWAY_RUNTIME" "$WORK/sway-home"
    chown nobody "$SWAY_RUNTIME" "$WORK/sway-home"
    chmod 700 "$SWAY_RUNTIME"
    printf 'output HEADLESS-1 resolution 1024x900\n' >"$WORK/sway.conf"
    chmod 644 "$WORK/sway.conf"
    WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman \
        XDG_RUNTIME_DIR=$SWAY_RUNTIME HOME=$WORK/sway-home \
        setpriv --reuid=nobody --regid=nogroup --clear-groups \
        sway --config "$WORK/sway.conf" >"$WORK/sway.log" 2>&1 &
    PIDS+=($!)
    within 10 test -S "$SWAY_RUNTIME/wayland-1" || return 1
    export XDG_RUNTIME_DIR=$SWAY_RUNTIME WAYLAND_DISPLAY=wayland-1
    SWAYSOCK=$(ls "$SWAY_RUNTIME"/sway-ipc.*.sock 2>/dev/null | head -1)
    export SWAYSOCK
    [ -n "$SWAYSOCK" ] || return 1
    # A virtual keyboard that stays for the whole session: each wtype below adds one of its
    # own for its keys, and the seat would lose its keyboard, and the app its focus, with
    # the last one gone.
    wtype -s 86400000 &
    PIDS+=($!)
}

# The windows sway shows, one "app_id|title|focused" line each.
windows() {
    swaymsg -t get_tree -r |
        jq -r '.. | objects | select(.type? == "con" and .pid? != null) |
               "\(.app_id)|\(.name)|\(.focused)"'
}
window_shown() { windows | grep -q -- "$1"; }

# Whether the screen shows more than a few colours, as the app's text and icons give it; an
# empty output or a window not drawn yet is one or two.
screen_drawn() {
    grim -t ppm - | python3 -c '
import sys
data = sys.stdin.buffer.read()
header = data.split(maxsplit=4)
pixels = header[4]
colours = {pixels[i:i + 3] for i in range(0, len(pixels), 3 * 7)}
sys.exit(0 if len(colours) > 32 else 1)'
}
focused_window() { windows | grep -q -- "$1|true$"; }

key() {
    wtype "$@"
    sleep 0.5
}

# A receiver in the peer's namespace that accepts one request; it saves into $WORK/NAME.
# receiver_on NAME; sets $port.
receiver_on() {
    port=$(free_port)
    mkdir -p "$WORK/$1"
    peer env WENDRIFT_CONFIG_DIR="$WORK/$1-config" "$WENDRIFT_CLI" --name "Peer Desk" \
        --port "$port" receive --accept-all --once --into "$WORK/$1" >"$WORK/$1.out" 2>&1 &
    PIDS+=($!)
    within 10 grep -q . "$WORK/$1.out"
}

sway_case() {
    for tool in sway swaymsg wtype grim jq setpriv; do
        command -v "$tool" >/dev/null || { echo "# sway left out: $tool is missing"; return 1; }
    done
    if ! start_sway; then
        echo "# sway did not start: $(tail -n 2 "$WORK/sway.log")"
        return 1
    fi
    ran_any=1
    local config
    config=$(config_for sway)

    # The protocol trace shows the activation request with its token.
    WENDRIFT_CONFIG_DIR=$config HOME=$WORK QT_QPA_PLATFORM=wayland WAYLAND_DEBUG=client \
        "$WENDRIFT_APP" >"$WORK/sway-app.log" 2>&1 &
    local app=$!
    PIDS+=("$app")
    check "sway: the window shows" within 30 window_shown "io.github.wendrift.Wendrift|Wendrift|" ||
        { show "$WORK/sway.log"; tail -n 20 "$WORK/sway-app.log"; return 1; }
    check "sway: the first frame is on the screen" within 20 screen_drawn
    grim "$WORK/sway-first-frame.png"
    if grep -q "input methods are off" "$WORK/sway-app.log"; then
        fail "sway: input methods were switched off although the compositor has a seat"
    else
        pass "sway: input methods stay on where there is a seat"
    fi

    # A receive, accepted with Enter once the dialog takes keys.
    peer env WENDRIFT_CONFIG_DIR="$WORK/sender-config" "$WENDRIFT_CLI" --name "Maya's Laptop" \
        send "$WORK/photo.jpg" --to "$APP_IP" >"$WORK/peer-send.out" 2>&1 &
    local sender=$!
    PIDS+=("$sender")
    # It may come while the splash still shows: the home screen asks it once it is there.
    check "sway: the request is asked in the window" \
        within 20 grep -q "Asking whether to receive 1 file(s) from Maya's Laptop" \
        "$WORK/sway-app.log"
    # The dialog takes no keys in its first moment.
    sleep 1.5
    key -k Return
    wait "$sender"
    check "sway: a receive accepted with Enter" \
        cmp -s "$WORK/photo.jpg" "$WORK/sway-received/photo.jpg" || show "$WORK/peer-send.out"
    sleep 1
    key -k Escape

    # A later start hands its file over with its token; the running app activates with it.
    XDG_ACTIVATION_TOKEN=wendrift-test-token-31 WENDRIFT_CONFIG_DIR=$config HOME=$WORK \
        QT_QPA_PLATFORM=wayland "$WENDRIFT_APP" "$WORK/photo.jpg" >"$WORK/second.log" 2>&1
    check "sway: a later start hands its file over" test $? -eq 0 || show "$WORK/second.log"
    check "sway: the running app activates its window with the later start's token" \
        within 10 grep -qE 'xdg_activation_v1@[0-9]+\.activate\("wendrift-test-token-31"' \
        "$WORK/sway-app.log"

    # A send: the handed-in file goes to the receiver's device tile, two Tab stops before
    # the Send tab's pill where the focus is (the tile, "Send to address…", the pill).
    receiver_on sent || { fail "sway: the receiver did not start"; return 1; }
    # Its beacons reach the app within a few seconds.
    sleep 5
    grim "$WORK/sway-send-tab.png"
    key -M shift -k Tab -k Tab -m shift
    key -k Return
    sleep 1
    # The send screen's Ctrl+O opens the desktop's file dialog; Escape closes it.
    key -M ctrl -k o -m ctrl
    check "sway: Ctrl+O opens the file dialog" within 10 window_shown "|Select files to send" ||
        windows
    key -k Escape
    within 10 focused_window "io.github.wendrift.Wendrift|Wendrift"
    sleep 0.5
    key -k Return
    check "sway: a send by keys to a nearby device" within 20 cmp -s "$WORK/photo.jpg" "$WORK/sent/photo.jpg" ||
        show "$WORK/sent.out"
    grim "$WORK/sway-sent.png"
    kill "$app" 2>/dev/null
    wait "$app" 2>/dev/null
}

weston_case
sway_case

[ "$ran_any" -eq 1 ] || skip "no Wayland compositor could start here (weston, sway)"
[ "$FAILURES" -eq 0 ] || exit 1
echo "PASS: the app runs on Wayland"
