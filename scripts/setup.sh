# Shared set-up for scripts/test and scripts/run: installs what is missing on Debian 12,
# fetches the pinned fonts and configures the build folder. Sourced, not run.
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD_DIR="${WENDRIFT_BUILD_DIR:-$ROOT/build}"

APT_PACKAGES=(
    cmake ninja-build g++ pkg-config clang-format git
    qt6-base-dev qt6-declarative-dev qt6-declarative-dev-tools qcoro-qt6-dev libgl-dev
    qt6-l10n-tools qt6-tools-dev qt6-translations-l10n
    qml6-module-qtqml qml6-module-qtqml-workerscript qml6-module-qtquick
    qml6-module-qtquick-controls qml6-module-qtquick-templates qml6-module-qtquick-layouts
    qml6-module-qtquick-dialogs qml6-module-qtquick-window qml6-module-qtquick-shapes
    qml6-module-qt-labs-lottieqt
    qml6-module-qt5compat-graphicaleffects qml6-module-qttest qt6-gtk-platformtheme
    xvfb xauth iproute2 socat procps nftables
    dbus-daemon
    qml6-module-qtqml-models
    desktop-file-utils appstream bash-completion dpkg-dev binutils
    ufw libxml2-utils
    orca xdotool at-spi2-core
    qt6-wayland libwayland-dev weston sway grim wtype
    scdoc zsh fish lintian man-db
)

as_root() {
    if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

install_missing_packages() {
    local missing=()
    for pkg in "${APT_PACKAGES[@]}"; do
        dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed" || missing+=("$pkg")
    done
    # The machine may bring its own Node.js; take Debian's only when there is none.
    command -v npm >/dev/null 2>&1 || missing+=(nodejs npm)
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing: ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    if ! as_root apt-get install -y -q "${missing[@]}"; then
        as_root apt-get update -q
        as_root apt-get install -y -q "${missing[@]}"
    fi
}

install_fonts() {
    if [ ! -f "$ROOT/node_modules/@fontsource/poppins/package.json" ] ||
       [ ! -f "$ROOT/node_modules/@fontsource/material-icons-outlined/package.json" ]; then
        (cd "$ROOT" && npm ci --no-audit --no-fund --loglevel=error)
    fi
}

configure_and_build() {
    local sanitize="${WENDRIFT_SANITIZE:-OFF}"
    cmake -S "$ROOT" -B "$BUILD_DIR" -G Ninja -DWENDRIFT_SANITIZE="$sanitize" >/dev/null
    cmake --build "$BUILD_DIR" -j "$(nproc)"
}

install_missing_packages
install_fonts
configure_and_build
