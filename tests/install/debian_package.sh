#!/usr/bin/env bash
# Makes the Debian package with `cpack -G DEB` into a scratch folder and checks it as apt
# would take it: its fields; that its files all lie under /usr, but for the ufw profile, a
# conffile in /etc; that both firewall profiles parse; that Depends names the package of
# every shared library the programs link and of every QML module the screens import
# (followed through the modules' own imports); that lintian finds every program with its
# manual page; and that apt can resolve it.
# Reports itself skipped (77) where CPack cannot make Debian packages.
#
# Usage: debian_package.sh BUILD_DIR QML_SOURCE_DIR QT_QML_DIR
set -uo pipefail

BUILD=${1:?usage: $0 BUILD_DIR QML_SOURCE_DIR QT_QML_DIR}
QML_SOURCES=${2:?usage: $0 BUILD_DIR QML_SOURCE_DIR QT_QML_DIR}
QT_QML=${3:?usage: $0 BUILD_DIR QML_SOURCE_DIR QT_QML_DIR}

if ! command -v dpkg-deb > /dev/null || ! cpack --help | grep -q "^  DEB "; then
    echo "SKIP: CPack cannot make Debian packages here"
    exit 77
fi

WORK=$(mktemp -d "${TMPDIR:-/tmp}/wendrift-deb.XXXXXX")
trap 'rm -rf "$WORK"' EXIT
failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}
source "$(dirname "${BASH_SOURCE[0]}")/firewall_profiles.sh"

if ! cpack -G DEB -B "$WORK" --config "$BUILD/CPackConfig.cmake" > "$WORK/cpack.log" 2>&1; then
    cat "$WORK/cpack.log"
    echo "FAIL: cpack -G DEB"
    exit 1
fi
debs=("$WORK"/wendrift_*.deb)
if [ ${#debs[@]} -ne 1 ] || [ ! -f "${debs[0]}" ]; then
    ls -l "$WORK"
    echo "FAIL: expected one wendrift_*.deb"
    exit 1
fi
DEB=${debs[0]}
field() { dpkg-deb --field "$DEB" "$1"; }

[ "$(field Package)" = wendrift ] || fail "Package: $(field Package)"
[ "$(field Architecture)" = "$(dpkg --print-architecture)" ] || fail "Architecture: $(field Architecture)"
[ "$(field Section)" = net ] || fail "Section: $(field Section)"
[[ $(field Maintainer) =~ ^[^\<]+\ \<[^@\>]+@[^\>]+\>$ ]] || fail "Maintainer: $(field Maintainer)"
[ "$(field Description | wc -l)" -gt 2 ] || fail "Description has no long text: $(field Description)"

# The package's own changelog speaks of this version.
dpkg-deb -x "$DEB" "$WORK/root"
changelog_version=$(zcat "$WORK/root/usr/share/doc/wendrift/changelog.gz" 2>/dev/null |
    sed -n '1s/^wendrift (\([^)]*\)).*/\1/p')
[ "$changelog_version" = "$(field Version)" ] ||
    fail "the changelog is for '$changelog_version', the package for $(field Version)"

# The files: all under /usr but the ufw profile (ufw reads /etc only), owned by root, the
# programs and the service menu executable.
dpkg-deb --contents "$DEB" > "$WORK/contents"
awk '$6 !~ /^\.\/usr\// && $6 !~ /^\.\/(etc\/(ufw\/(applications\.d\/(wendrift)?)?)?)?$/ { print }' \
    "$WORK/contents" | grep . && fail "files outside /usr, other than the ufw profile"
awk '$2 != "root/root" { print }' "$WORK/contents" | grep . && fail "files not owned by root"
while read -r mode path; do
    got=$(awk -v p=".$path" '$6 == p { print $1 }' "$WORK/contents")
    [ "$got" = "$mode" ] || fail "$path: ${got:-missing}, expected $mode"
done <<EOF
-rwxr-xr-x /usr/bin/wendrift
-rwxr-xr-x /usr/bin/wendrift-cli
-rw-r--r-- /usr/lib/wendrift/libwendrift_app.so
-rw-r--r-- /usr/share/applications/io.github.wendrift.Wendrift.desktop
-rwxr-xr-x /usr/share/kio/servicemenus/io.github.wendrift.Wendrift.send.desktop
-rw-r--r-- /usr/share/metainfo/io.github.wendrift.Wendrift.metainfo.xml
-rw-r--r-- /usr/share/doc/wendrift/copyright
-rw-r--r-- /usr/share/doc/wendrift/changelog.gz
-rw-r--r-- /usr/lib/firewalld/services/wendrift.xml
-rw-r--r-- /etc/ufw/applications.d/wendrift
-rw-r--r-- /usr/share/man/man1/wendrift.1.gz
-rw-r--r-- /usr/share/man/man1/wendrift-cli.1.gz
-rw-r--r-- /usr/share/bash-completion/completions/wendrift-cli
-rw-r--r-- /usr/share/zsh/vendor-completions/_wendrift-cli
-rw-r--r-- /usr/share/fish/vendor_completions.d/wendrift-cli.fish
EOF

# Every file under /etc is a conffile, so that dpkg keeps a user's edits on upgrade, and
# every conffile is in the package.
etc_files=$(awk '$1 ~ /^-/ && $6 ~ /^\.\/etc\// { print substr($6, 2) }' "$WORK/contents" | sort)
conffiles=$(dpkg-deb --ctrl-tarfile "$DEB" | tar -xO ./conffiles 2> /dev/null | sort)
[ "$conffiles" = "$etc_files" ] ||
    fail "conffiles lists '${conffiles//$'\n'/ }', the files under /etc are '${etc_files//$'\n'/ }'"

# The firewall profiles, read as ufw and firewalld read them.
check_firewall_profiles "$WORK/root/etc/ufw/applications.d" \
    "$WORK/root/usr/lib/firewalld/services/wendrift.xml"

# What the programs need from other packages, as "file what" lines: every library an
# installed program links directly (unless the package brings it itself), and the qmldir of
# every QML module the screens import, followed through the modules' own imports.
needs=()
while IFS= read -r elf; do
    for library in $(objdump -p "$elf" | awk '$1 == "NEEDED" { print $2 }'); do
        # "libx.so => /path (0x…)"; the dynamic loader stands alone: "/path/ld-….so (0x…)".
        path=$(ldd "$elf" | awk -v l="$library" '$1 == l { print $3 }
            $1 ~ "/" l "$" && $2 != "=>" { print $1 }')
        case $path in
        "$WORK/root/"*) ;;
        /*) needs+=("$path ${elf#"$WORK/root"} links $library") ;;
        *) fail "${elf#"$WORK/root"} links $library, which is not found" ;;
        esac
    done
done < <(find "$WORK/root" -type f -exec sh -c 'head -c4 "$1" | grep -q ELF' _ {} \; -print)

modules=$(grep -rhoE '^import [A-Za-z][A-Za-z0-9.]*' "$QML_SOURCES" --include='*.qml' |
    awk '{ print $2 }' | grep -vx Wendrift | sort -u)
seen=" "
while [ -n "$modules" ]; do
    next=""
    for module in $modules; do
        [[ $seen == *" $module "* ]] && continue
        seen+="$module "
        qmldir="$QT_QML/${module//.//}/qmldir"
        [ -f "$qmldir" ] || { fail "QML module $module: no $qmldir"; continue; }
        needs+=("$qmldir QML module $module")
        next+=" $(awk '($1 == "import" || $1 == "depends") { print $2 }
                      $1 == "default" && $2 == "import" { print $3 }' "$qmldir")"
    done
    modules=$next
done

# The packages that installed those files, in one query. dpkg knows a file by the path its
# package used, which may differ from the one found by the /usr link (/lib is /usr/lib).
queries=()
for need in "${needs[@]}"; do
    file=${need%% *}
    queries+=("$file" "/usr$file" "${file#/usr}")
done
dpkg -S "${queries[@]}" > "$WORK/owners" 2>/dev/null
mapfile -t depends < <(field Depends | tr ',|' '\n\n' | sed 's/(.*)//; s/ //g')
for need in "${needs[@]}"; do
    file=${need%% *}
    package=$(awk -v a="$file" -v b="/usr$file" -v c="${file#/usr}" '
        $NF == a || $NF == b || $NF == c { sub(/:.*/, "", $1); print $1; exit }' "$WORK/owners")
    [[ " ${depends[*]} " == *" ${package:-?} "* ]] ||
        fail "${need#* } of ${package:-no package}, which is not in Depends"
done

# Qt's window-system plugins are loaded at run time, not linked: X11's and Wayland's.
for plugin in qt6-qpa-plugins qt6-wayland; do
    [[ " ${depends[*]} " == *" $plugin "* ]] || fail "Depends lacks $plugin, a window-system plugin"
done

# lintian on the manual pages: one for each program, in the format and compression man reads.
if command -v lintian > /dev/null; then
    if ! lintian -C documentation/manual --display-info --fail-on error,warning,info "$DEB" \
        > "$WORK/lintian.log" 2>&1 || grep -qE '^[EWIP]: ' "$WORK/lintian.log"; then
        cat "$WORK/lintian.log"
        fail "lintian finds fault with the manual pages"
    fi
else
    fail "lintian is missing (scripts/setup.sh installs it)"
fi

# apt resolves the dependencies against what this machine knows.
if ! apt-get install --simulate "$DEB" > "$WORK/apt.log" 2>&1; then
    cat "$WORK/apt.log"
    fail "apt-get install --simulate"
fi

if [ "$failures" -gt 0 ]; then
    echo "--- Depends: ${depends[*]}"
    exit 1
fi
echo "$(basename "$DEB"): fields, contents and dependencies are sound."
