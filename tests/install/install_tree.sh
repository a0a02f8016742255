#!/usr/bin/env bash
# Installs the build into a fresh prefix, as `cmake --install build --prefix ~/.local` does
# for one user, and checks what a desktop finds there: the programs, able to start from it;
# the launcher and Dolphin's service menu, valid and pointing at what was installed; the
# icon in every size; the AppStream metainfo; the manual pages, as man renders them; the
# completions of wendrift-cli, as bash, zsh and fish load and run them; the ufw and firewalld
# profiles, as those firewalls parse them; the background receiver's user service. Nothing
# lands outside the prefix.
#
# Usage: install_tree.sh BUILD_DIR PROJECT_VERSION
set -uo pipefail

BUILD=${1:?usage: $0 BUILD_DIR PROJECT_VERSION}
VERSION=${2:?usage: $0 BUILD_DIR PROJECT_VERSION}
WORK=$(mktemp -d "${TMPDIR:-/tmp}/wendrift-install.XXXXXX")
PREFIX=$WORK/prefix
trap 'rm -rf "$WORK"' EXIT

APP_ID=io.github.wendrift.Wendrift
failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}
source "$(dirname "${BASH_SOURCE[0]}")/firewall_profiles.sh"

if ! cmake --install "$BUILD" --prefix "$PREFIX" > "$WORK/install.log" 2>&1; then
    cat "$WORK/install.log"
    echo "FAIL: cmake --install"
    exit 1
fi
grep -E '^-- (Installing|Up-to-date): ' "$WORK/install.log" | grep -vF ": $PREFIX/" &&
    fail "files installed outside the prefix $PREFIX"

# What must be there; x: an executable file.
while read -r kind path; do
    [ -f "$PREFIX/$path" ] || { fail "$path is not installed"; continue; }
    if [ "$kind" = x ] && [ ! -x "$PREFIX/$path" ]; then
        fail "$path is not executable"
    fi
done <<EOF
x bin/wendrift
x bin/wendrift-cli
f share/applications/$APP_ID.desktop
x share/kio/servicemenus/$APP_ID.send.desktop
f share/icons/hicolor/scalable/apps/$APP_ID.svg
f share/metainfo/$APP_ID.metainfo.xml
f share/bash-completion/completions/wendrift-cli
f share/zsh/site-functions/_wendrift-cli
f share/fish/vendor_completions.d/wendrift-cli.fish
f share/man/man1/wendrift.1.gz
f share/man/man1/wendrift-cli.1.gz
f share/wendrift/index.html
f share/wendrift/privacy.html
f etc/ufw/applications.d/wendrift
f lib/firewalld/services/wendrift.xml
f lib/systemd/user/wendrift-receive.service
EOF

# Each PNG is as large as its folder says (a PNG's width and height follow its signature).
for size in 16 32 48 64 128 256; do
    png="$PREFIX/share/icons/hicolor/${size}x${size}/apps/$APP_ID.png"
    [ -f "$png" ] || { fail "no ${size}x${size} icon"; continue; }
    read -r -a header <<< "$(od -An -tu1 -w24 -N24 "$png")"
    width=$(((header[16] << 24) | (header[17] << 16) | (header[18] << 8) | header[19]))
    height=$(((header[20] << 24) | (header[21] << 16) | (header[22] << 8) | header[23]))
    [ "${header[1]}${header[2]}${header[3]}" = "807871" ] || fail "$png is not a PNG"
    [ "$width"x"$height" = "$size"x"$size" ] || fail "$png is ${width}x$height, not ${size}x$size"
done

# The programs start from the prefix: the app finds its library there, not in the build.
ldd "$PREFIX/bin/wendrift" > "$WORK/ldd.log" 2>&1
grep -q "not found" "$WORK/ldd.log" && fail "bin/wendrift misses libraries: $(grep 'not found' "$WORK/ldd.log")"
grep -q "libwendrift_app.so => $PREFIX/" "$WORK/ldd.log" ||
    fail "bin/wendrift does not load libwendrift_app.so from the prefix: $(grep wendrift_app "$WORK/ldd.log")"
"$PREFIX/bin/wendrift-cli" --help 2>&1 | grep -q "^Usage: wendrift-cli" || fail "bin/wendrift-cli --help"

# The user service runs the wendrift-cli of this prefix, and systemd finds nothing wrong in it.
unit="$PREFIX/lib/systemd/user/wendrift-receive.service"
grep -qx "ExecStart=$PREFIX/bin/wendrift-cli receive" "$unit" ||
    fail "wendrift-receive.service does not run the installed wendrift-cli: $(grep ExecStart "$unit")"
if ! output=$(systemd-analyze verify "$unit" 2>&1) || [ -n "$output" ]; then
    fail "systemd-analyze verify wendrift-receive.service: $output"
fi

# Both desktop entries are valid (the validator exits 0 on some errors, so any output fails),
# start an installed program with the files, and name an installed icon.
for entry in "applications/$APP_ID.desktop" "kio/servicemenus/$APP_ID.send.desktop"; do
    file="$PREFIX/share/$entry"
    [ -f "$file" ] || continue
    if ! output=$(desktop-file-validate "$file" 2>&1) || [ -n "$output" ]; then
        fail "desktop-file-validate $entry: ${output:-exit code $?}"
    fi
    while IFS='=' read -r key value; do
        case $key in
        Exec)
            read -r program argument <<< "$value"
            [ -x "$PREFIX/bin/$program" ] || fail "$entry runs $program, which is not installed"
            [ "$argument" = %F ] || fail "$entry passes '$argument' instead of the files (%F)"
            ;;
        Icon)
            [ -f "$PREFIX/share/icons/hicolor/scalable/apps/$value.svg" ] ||
                fail "$entry shows icon $value, which is not installed"
            ;;
        esac
    done < "$file"
done
grep -q "^MimeType=application/octet-stream;" "$PREFIX/share/applications/$APP_ID.desktop" ||
    fail "the launcher does not offer itself for any file (application/octet-stream)"

# The metainfo, with the launcher and icon it names, as software centres read the tree.
if ! appstreamcli validate-tree --no-net "$PREFIX" > "$WORK/appstream.log" 2>&1; then
    cat "$WORK/appstream.log"
    fail "appstreamcli validate-tree"
fi
grep -q "<release version=\"$VERSION\"" "$PREFIX/share/metainfo/$APP_ID.metainfo.xml" ||
    fail "the metainfo has no release $VERSION"

# The firewall profiles, read as ufw and firewalld read them.
check_firewall_profiles "$PREFIX/etc/ufw/applications.d" \
    "$PREFIX/lib/firewalld/services/wendrift.xml"

# The manual pages: man finds them under the prefix and renders them without a warning.
for page in wendrift wendrift-cli; do
    file=$PREFIX/share/man/man1/$page.1.gz
    [ -f "$file" ] || continue
    warnings=$(MANWIDTH=80 man --warnings -l "$file" 2>&1 > /dev/null)
    [ -z "$warnings" ] || fail "man $page warns: $warnings"
    MANWIDTH=80 man -l "$file" 2> /dev/null | grep -q "^NAME" || fail "man $page has no NAME section"
    [ "$(MANPATH=$PREFIX/share/man man -w "$page" 2>&1)" = "$file" ] ||
        fail "man does not find $page under the prefix's share/man"
done

# The completions, as each shell loads them from where they are installed and runs them:
# what they offer after each command line (in any order; a folder with or without its "/").
completion_cases=(
    "wendrift-cli ''|devices receive send history doctor"
    "wendrift-cli --name 'Studio PC' re|receive"
    "wendrift-cli --|--config-dir --name --port --help"
    "wendrift-cli devices --|--wait --json --trust --block --ask --forget --config-dir --name --port --help"
    "wendrift-cli receive --a|--accept-all --ask --accept-from"
    "wendrift-cli --port 45679 receive --into in|inbox"
    "wendrift-cli send --to Laptop no|notes.txt"
    "wendrift-cli send notes.txt --|--to --wait --config-dir --name --port --help"
    "wendrift-cli send --to ''|"
    "wendrift-cli history --j|--json"
    "wendrift-cli doctor --w|--wait"
)
complete_bash() {
    bash -c '
        source /usr/share/bash-completion/bash_completion || exit 1
        source "$1" || exit 1
        eval "COMP_WORDS=($2)"
        COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
        COMP_LINE="${COMP_WORDS[*]}"
        COMP_POINT=${#COMP_LINE}
        _wendrift_cli
        printf "%s\n" "${COMPREPLY[@]}"' _ "$PREFIX/share/bash-completion/completions/wendrift-cli" "$1"
}
complete_zsh() {
    zsh -f "$(dirname "${BASH_SOURCE[0]}")/zsh_complete.zsh" "$PREFIX/share/zsh/site-functions" "$2" |
        tr -d '\r'
}
# fish loads a command's completion from its vendor folders (found through XDG_DATA_DIRS by
# its own configuration) once the command is on PATH.
complete_fish() {
    HOME=$WORK/fish-home XDG_CONFIG_HOME=$WORK/fish-home/config \
        XDG_DATA_HOME=$WORK/fish-home/data XDG_DATA_DIRS=$PREFIX/share PATH=$PREFIX/bin:$PATH \
        fish -c 'complete -C $argv[1]' "$2" | cut -f1
}
mkdir -p "$WORK/cwd/inbox" "$WORK/fish-home" && touch "$WORK/cwd/notes.txt" "$WORK/cwd/index.html"
for shell in bash zsh fish; do
    command -v "$shell" > /dev/null || { fail "$shell is missing (scripts/setup.sh installs it)"; continue; }
    for case in "${completion_cases[@]}"; do
        line=${case%%|*}
        expected=$(tr ' ' '\n' <<< "${case#*|}" | sed '/^$/d' | sort)
        # The line as typed: the words before the last quoted, the last one as it stands.
        eval "words=($line)"
        typed=$(printf '%q ' "${words[@]:0:${#words[@]}-1}")${words[-1]}
        got=$(cd "$WORK/cwd" && "complete_$shell" "$line" "$typed" 2>&1 | sed 's:/$::; /^$/d' | sort -u)
        [ "$got" = "$expected" ] ||
            fail "$shell completing [$typed]: '${got//$'\n'/ }', expected '${expected//$'\n'/ }'"
    done
done

if [ "$failures" -gt 0 ]; then
    echo "--- cmake --install"
    cat "$WORK/install.log"
    exit 1
fi
echo "The installed tree is complete and valid."
