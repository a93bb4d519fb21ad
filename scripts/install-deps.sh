#!/usr/bin/env bash
# Installs the Debian packages that Tarvenil needs, for one purpose:
#   scripts/install-deps.sh run       building and running the program (the default)
#   scripts/install-deps.sh package   and building the .deb
#   scripts/install-deps.sh test      and every test: the Firebird server, the readers of the
#                                     exported files, the package checkers
# Quick when everything is already there: only the missing packages are fetched.
set -euo pipefail

purpose=${1:-run}
run=(
    build-essential cmake ninja-build ccache pkg-config
    qt6-base-dev qt6-base-dev-tools qt6-charts-dev libqt6opengl6-dev libgl-dev libqt6svg6
    breeze-icon-theme qt6-translations-l10n
    firebird-dev libfbclient2 firebird3.0-server-core
    libxlsxwriter-dev zlib1g-dev libssl-dev
    fonts-liberation2 fonts-dejavu-core fonts-dejavu-extra fonts-wine
    xvfb xauth
)
package=(dpkg-dev librsvg2-bin)
test=(
    firebird3.0-server firebird3.0-utils
    poppler-utils python3-openpyxl
    lintian desktop-file-utils appstream shared-mime-info
)
case $purpose in
    run) packages=("${run[@]}") ;;
    package) packages=("${run[@]}" "${package[@]}") ;;
    test) packages=("${run[@]}" "${package[@]}" "${test[@]}") ;;
    *) echo "usage: $0 [run|package|test]" >&2; exit 2 ;;
esac

missing=()
for p in "${packages[@]}"; do
    status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
    [[ "$status" == "install ok installed" ]] || missing+=("$p")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

echo "Installing: ${missing[*]}"
sudo_cmd=()
[[ $(id -u) -eq 0 ]] || sudo_cmd=(sudo)
# sudo resets the environment, so the front end is passed through env.
apt=("${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get)
"${apt[@]}" update -qq
"${apt[@]}" install -y -qq --no-install-recommends "${missing[@]}"
