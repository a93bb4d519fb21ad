#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing Tarvenil need.
# Quick when everything is already there: only the missing packages are fetched.
set -euo pipefail

packages=(
    build-essential cmake ninja-build ccache pkg-config
    qt6-base-dev qt6-base-dev-tools qt6-charts-dev libqt6opengl6-dev libgl-dev libqt6svg6 breeze-icon-theme
    firebird-dev libfbclient2 firebird3.0-server-core firebird3.0-server firebird3.0-utils
    qt6-translations-l10n
    xvfb xauth fonts-liberation2 fonts-dejavu-core fonts-wine
    libxlsxwriter-dev poppler-utils python3-openpyxl libssl-dev
    dpkg-dev lintian desktop-file-utils appstream librsvg2-bin
)

missing=()
for p in "${packages[@]}"; do
    status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
    [[ "$status" == "install ok installed" ]] || missing+=("$p")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

echo "Installing: ${missing[*]}"
sudo_cmd=()
[[ $(id -u) -eq 0 ]] || sudo_cmd=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
