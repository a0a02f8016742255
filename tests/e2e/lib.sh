# Shared by the end-to-end scripts, which source it: the skipped exit, ports on loopback, and
# the counted checks.

# ctest counts this exit code as skipped.
SKIP=77

# The checks read what the programs say in English, whatever the machine's language.
export LC_ALL=C.UTF-8 LANGUAGE=

skip() {
    echo "SKIPPED: $*"
    exit "$SKIP"
}

# Skipped unless root: needs_root WHAT-ROOT-IS-NEEDED-FOR
needs_root() {
    [ "$(id -u)" -eq 0 ] || skip "needs root to $*"
}

# A TCP port no socket here uses, so the receiver started on it is the one that answers.
# It lies below the range the system hands out to outgoing connections, so no connection
# of another test can take it between this choice and the receiver's start.
free_port() {
    local low port
    read -r low _ < /proc/sys/net/ipv4/ip_local_port_range
    while :; do
        port=$((low - 1 - RANDOM % 10000))
        port_in_use "$port" || break
    done
    echo "$port"
}

# Whether any TCP socket here, in any state, has the port at one of its ends.
port_in_use() {
    grep -qi ":$(printf '%04X' "$1") " /proc/net/tcp /proc/net/tcp6 2>/dev/null
}

# Waits up to ten seconds for something to listen on the port of 127.0.0.1.
wait_for_listener() {
    for _ in $(seq 100); do
        (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null && return 0
        sleep 0.1
    done
    return 1
}

# Runs the rest of the calling script in a network namespace of its own that has only
# loopback, so that no beacon of a receiver it starts leaves the machine: the script is run
# again under unshare. Call it with the script's arguments. Skipped without root.
in_own_network_namespace() {
    if [ -z "${WENDRIFT_OWN_NETWORK:-}" ]; then
        needs_root "make a network namespace"
        unshare --net true 2>/dev/null || skip "cannot make a network namespace here"
        WENDRIFT_OWN_NETWORK=1 exec unshare --net bash "$0" "$@"
    fi
    ip link set lo up
}

# The bytes a receiving process has written so far into the file it holds open in a folder
# (a file being received has no name there until it is whole); 0 when it holds none.
bytes_being_received() {
    local pid=$1 folder=$2 fd pos bytes=0
    for fd in /proc/"$pid"/fd/*; do
        case "$(readlink "$fd" 2>/dev/null)" in
            "$folder"/*) ;;
            *) continue ;;
        esac
        pos=$(awk '/^pos:/ { print $2 }' "/proc/$pid/fdinfo/${fd##*/}" 2>/dev/null)
        [ "${pos:-0}" -gt "$bytes" ] && bytes=$pos
    done
    echo "$bytes"
}

# Two network namespaces joined by a veth pair, each end with its /24 address, loopback up:
# namespace_pair NS_A NS_B IF_A IF_B IP_A IP_B. Skipped where namespaces cannot be made.
namespace_pair() {
    local ns_a=$1 ns_b=$2 if_a=$3 if_b=$4 ip_a=$5 ip_b=$6
    ip netns add "$ns_a" 2>/dev/null || skip "cannot create network namespaces here"
    ip netns add "$ns_b" || skip "cannot create network namespaces here"
    ip link add "$if_a" netns "$ns_a" type veth peer name "$if_b" netns "$ns_b" ||
        skip "cannot create a veth pair here"
    ip -n "$ns_a" addr add "$ip_a/24" dev "$if_a"
    ip -n "$ns_b" addr add "$ip_b/24" dev "$if_b"
    ip -n "$ns_a" link set lo up
    ip -n "$ns_b" link set lo up
    ip -n "$ns_a" link set "$if_a" up
    ip -n "$ns_b" link set "$if_b" up
}

# Checks that count their failures; a script ends by looking at FAILURES.
FAILURES=0
pass() { echo "ok   - $*"; }
fail() {
    echo "FAIL - $*"
    FAILURES=$((FAILURES + 1))
}
check() { # check DESCRIPTION COMMAND... ; fails (1) with the command so a log can follow
    local what=$1
    shift
    if "$@"; then
        pass "$what"
    else
        fail "$what"
        return 1
    fi
}
show() { # prints a log indented, for a failure's context
    sed 's/^/       | /' "$1"
}

# The device code of an address: "#" and (djb-style hash mod 900) + 100.
code_of() {
    local text=$1 h=5381 i c
    for ((i = 0; i < ${#text}; i++)); do
        printf -v c '%d' "'${text:i:1}"
        h=$(((h * 33 + c) % 2147483648))
    done
    echo "#$((h % 900 + 100))"
}
