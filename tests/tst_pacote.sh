#!/usr/bin/env bash
# The Debian package: built, unpacked into a temporary root, its files, control fields and
# metadata checked, lintian without errors, and the unpacked program started by a user with an
# empty home: it makes ~/.local/share/tarvenil with `single` and a database and reaches its main
# window (whose session start records the program's version in the new database).
#   tests/tst_pacote.sh SOURCE_DIR BUILD_DIR
set -euo pipefail
src=$1
build=$2
work=$(mktemp -d)
pid=
cleanup() {
    [[ -n "$pid" ]] && kill -9 "$pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

deb=$("$src/scripts/empacota.sh" "$build")
echo "package: $deb"

# Files and control fields.
dpkg-deb -x "$deb" "$work/root"
for f in usr/bin/tarvenil usr/share/applications/br.com.tarvenil.Tarvenil.desktop \
         usr/share/metainfo/br.com.tarvenil.Tarvenil.metainfo.xml \
         usr/share/icons/hicolor/scalable/apps/tarvenil.svg \
         usr/share/icons/hicolor/48x48/apps/tarvenil.png \
         usr/share/icons/hicolor/256x256/apps/tarvenil.png \
         usr/share/man/man1/tarvenil.1.gz usr/share/doc/tarvenil/copyright \
         usr/share/doc/tarvenil/changelog.gz; do
    [[ -f "$work/root/$f" ]] || fail "missing $f"
done
[[ $(dpkg-deb -f "$deb" Package) == tarvenil ]] || fail "package name"
depends=$(dpkg-deb -f "$deb" Depends)
for d in libfbclient2 firebird3.0-server-core fonts-liberation2 fonts-wine libqt6widgets6 \
         libxlsxwriter libssl3 libqt6charts6; do
    [[ "$depends" == *"$d"* ]] || fail "Depends lacks $d: $depends"
done
for d in qt6-base-dev firebird-dev cmake; do
    [[ "$depends" != *"$d"* ]] || fail "Depends names a build package: $d"
done

# Metadata and lintian.
desktop-file-validate "$work/root/usr/share/applications/br.com.tarvenil.Tarvenil.desktop"
appstreamcli validate --no-net "$work/root/usr/share/metainfo/br.com.tarvenil.Tarvenil.metainfo.xml"
lintian --fail-on error "$deb" 2>&1 | grep -v 'running with root privileges' || true
lintian --fail-on error "$deb" >/dev/null 2>&1 || fail "lintian reports errors"

# First start of a new user.
home="$work/home"
mkdir -p "$home" "$work/run" "$work/lock"
chmod 700 "$work/run"
env -i PATH="$PATH" HOME="$home" XDG_RUNTIME_DIR="$work/run" QT_QPA_PLATFORM=offscreen \
    FIREBIRD_LOCK="$work/lock" TARVENIL_MESSAGES_FILE="$work/mensagens.txt" LC_ALL=C.UTF-8 \
    "$work/root/usr/bin/tarvenil" >"$work/saida.txt" 2>&1 &
pid=$!
data="$home/.local/share/tarvenil"
for _ in $(seq 60); do
    [[ -f "$data/Tarvenil.fdb" && -f "$data/single" ]] && break
    kill -0 "$pid" 2>/dev/null || fail "the program ended: $(cat "$work/saida.txt")"
    sleep 0.5
done
[[ -f "$data/Tarvenil.fdb" && -f "$data/single" ]] || fail "no database in $data"
[[ $(stat -c %a "$data") == 700 ]] || fail "the folder is not owner-only"
sleep 8  # the session start, and a probe that may not connect
kill -0 "$pid" 2>/dev/null || fail "the program ended: $(cat "$work/saida.txt")"
if [[ -s "$work/mensagens.txt" ]]; then
    fail "messages shown: $(cat "$work/mensagens.txt")"
fi
kill -TERM "$pid"
for _ in $(seq 40); do kill -0 "$pid" 2>/dev/null || break; sleep 0.25; done
kill -0 "$pid" 2>/dev/null && fail "the program did not end on SIGTERM"
pid=
versao=$(echo "SELECT versao FROM versao;" |
    FIREBIRD_LOCK="$work/lock" isql-fb -user SYSDBA -q "$data/Tarvenil.fdb" | grep -o '[0-9.]*-[0-9]*' || true)
[[ "$versao" == 1.0.1-28022012 ]] || fail "the main window did not record the version ($versao)"
echo "ok: $data made on the first start, main window reached (version $versao recorded)"
