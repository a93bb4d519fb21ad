#!/usr/bin/env bash
# Builds the .deb in a build folder of its own (packaged deployment folder, /usr prefix) and
# prints its path.   scripts/empacota.sh [BUILD_DIR]
set -euo pipefail
src=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$src/build-package}
cmake -S "$src" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTARVENIL_PACKAGED=ON \
    -DCMAKE_INSTALL_PREFIX=/usr -DCMAKE_CXX_COMPILER_LAUNCHER=ccache >/dev/null
cmake --build "$build" -j"${JOBS:-2}" --target tarvenil package_files >/dev/null
(cd "$build" && cpack -G DEB >/dev/null)
ls "$build"/tarvenil_*.deb
