#!/usr/bin/env bash
# Builds the .deb in a build folder of its own (packaged deployment folder, /usr prefix) and
# prints its path.   scripts/empacota.sh [BUILD_DIR]
set -euo pipefail
src=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$src/build-package}

# Every commit's build gets a higher Debian version than the one before it, so apt upgrades
# an installed copy: the release's version, then the commit's date and name.
version=$(sed -n 's/^project(Tarvenil VERSION \([0-9.]*\).*/\1/p' "$src/CMakeLists.txt")
commit= date=
if commit=$(git -C "$src" rev-parse --short=10 HEAD 2>/dev/null); then
    stamp=$(TZ=UTC git -C "$src" log -1 --format=%cd --date=format-local:%Y%m%d%H%M%S)
    date=$(git -C "$src" log -1 --format=%cD)
    version="$version+git$stamp.$commit"
fi

# Debian's hardening: fortified functions, stack protector, read-only relocations bound now.
eval "$(DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --export=sh)"
cmake -S "$src" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTARVENIL_PACKAGED=ON \
    -DCMAKE_INSTALL_PREFIX=/usr -DCMAKE_CXX_COMPILER_LAUNCHER=ccache \
    -DCMAKE_CXX_FLAGS="$CPPFLAGS $CXXFLAGS" -DCMAKE_EXE_LINKER_FLAGS="$LDFLAGS" \
    -DTARVENIL_DEB_VERSION="$version" -DTARVENIL_GIT_COMMIT="$commit" \
    -DTARVENIL_GIT_DATE="$date" >/dev/null
cmake --build "$build" -j"${JOBS:-2}" --target tarvenil package_files >/dev/null
rm -f "$build"/tarvenil_*.deb
(cd "$build" && cpack -G DEB >/dev/null)
ls "$build"/tarvenil_*.deb
