# Shared by the end-to-end scripts, which source it: the skipped exit, and ports on loopback.

# ctest counts this exit code as skipped.
SKIP=77

skip() {
    echo "SKIPPED: $*"
    exit "$SKIP"
}

# Skipped unless root: needs_root WHAT-ROOT-IS-NEEDED-FOR
needs_root() {
    [ "$(id -u)" -eq 0 ] || skip "needs root to $*"
}

# A TCP port on 127.0.0.1 that nobody listens on, so the receiver started on it is the one
# that answers.
free_port() {
    local port
    while :; do
        port=$((40000 + RANDOM % 20000))
        (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null || break
    done
    echo "$port"
}

# Waits up to ten seconds for something to listen on the port of 127.0.0.1.
wait_for_listener() {
    for _ in $(seq 100); do
        (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null && return 0
        sleep 0.1
    done
    return 1
}
