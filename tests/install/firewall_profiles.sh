# shellcheck shell=bash
# Reads the firewall profiles as the firewalls do: the ufw profile through ufw's own Python
# module, which leaves out a profile it cannot parse, and the firewalld service with xmllint.
# Both must open exactly UDP 45678 (discovery) and TCP 45679 (transfers). Sourced by
# install_tree.sh and debian_package.sh, whose fail() it calls.

FIREWALL_PORTS="45678/udp 45679/tcp"

# Usage: check_firewall_profiles UFW_PROFILE_DIR FIREWALLD_SERVICE_FILE
check_firewall_profiles() {
    local ufw_dir=$1 service=$2 got i count
    # Debian's python3, which has the ufw module; another may come first on PATH.
    if ! /usr/bin/python3 -c 'import ufw.applications' 2> /dev/null; then
        fail "ufw's Python module is missing: apt-get install ufw (scripts/setup.sh does)"
    else
        got=$(/usr/bin/python3 -c '
import gettext, sys
gettext.install("ufw")  # ufw words its warnings and errors with _()
import ufw.applications, ufw.util
profile = ufw.applications.get_profiles(sys.argv[1]).get("wendrift")
if profile is None:
    sys.exit("no profile wendrift")
ports = ufw.applications.get_ports(profile)
print(" ".join(sorted("/".join(ufw.util.parse_port_proto(p)) for p in ports)))
' "$ufw_dir" 2>&1)
        [ "$got" = "$FIREWALL_PORTS" ] ||
            fail "ufw's profile wendrift in $ufw_dir: '$got', expected '$FIREWALL_PORTS'"
    fi

    if ! command -v xmllint > /dev/null; then
        fail "xmllint is missing: apt-get install libxml2-utils (scripts/setup.sh does)"
    elif ! got=$(xmllint --noout "$service" 2>&1); then
        fail "xmllint $service: $got"
    else
        [ "$(xmllint --xpath 'boolean(/service/short[normalize-space()] and
                /service/description[normalize-space()])' "$service")" = true ] ||
            fail "$service has no <service> with a <short> and a <description>"
        count=$(xmllint --xpath 'count(/service/port)' "$service")
        got=$(for ((i = 1; i <= count; i++)); do
            xmllint --xpath "concat(/service/port[$i]/@port, '/', /service/port[$i]/@protocol)" \
                "$service"
        done | sort | paste -sd ' ')
        [ "$got" = "$FIREWALL_PORTS" ] ||
            fail "$service opens '$got', expected '$FIREWALL_PORTS'"
    fi
}
