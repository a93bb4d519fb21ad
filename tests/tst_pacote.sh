#!/usr/bin/env bash
# The Debian package: built, unpacked into a temporary root, its files, control fields and
# metadata checked, lintian without errors, and the unpacked program started the way its users
# start it: as ordinary users, one after the other, with the environment of a login (no
# FIREBIRD_LOCK, no folders made for them), on a machine where Debian's Firebird server has made
# /tmp/firebird its own. Each reaches its main window (whose session start records the program's
# version in the new database).
#   tests/tst_pacote.sh SOURCE_DIR BUILD_DIR
set -euo pipefail
src=$1
build=$2
work=$(mktemp -d)
chmod 755 "$work"
pids=()
users=()
cleanup() {
    for p in "${pids[@]}"; do kill -9 "$p" 2>/dev/null || true; done
    [[ -n "${users_runtime_taken:-}" ]] && rm -rf "$users_runtime_taken"
    for u in "${users[@]}"; do
        pkill -9 -u "$u" 2>/dev/null || true
        userdel "$u" 2>/dev/null || true
        rm -rf "/tmp/runtime-$u"
    done
    [[ -n "${group:-}" ]] && groupdel "$group" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

deb=$("$src/scripts/empacota.sh" "$build")
echo "package: $deb"

# Files and control fields.
root="$work/root"
dpkg-deb -x "$deb" "$root"
for f in usr/bin/tarvenil usr/share/applications/br.com.tarvenil.Tarvenil.desktop \
         usr/share/metainfo/br.com.tarvenil.Tarvenil.metainfo.xml \
         usr/share/icons/hicolor/scalable/apps/tarvenil.svg \
         usr/share/icons/hicolor/48x48/apps/tarvenil.png \
         usr/share/icons/hicolor/256x256/apps/tarvenil.png \
         usr/share/icons/hicolor/48x48/mimetypes/application-x-tarvenil-relatorio.png \
         usr/share/mime/packages/br.com.tarvenil.Tarvenil.xml \
         usr/share/man/man1/tarvenil.1.gz usr/share/doc/tarvenil/copyright \
         usr/share/doc/tarvenil/changelog.gz; do
    [[ -f "$root/$f" ]] || fail "missing $f"
done
[[ $(dpkg-deb -f "$deb" Package) == tarvenil ]] || fail "package name"
depends=$(dpkg-deb -f "$deb" Depends)
for d in libfbclient2 firebird3.0-server-core fonts-dejavu-core fonts-dejavu-extra fonts-liberation2 fonts-wine \
         libqt6widgets6 libxlsxwriter libssl3 libqt6charts6; do
    [[ "$depends" == *"$d"* ]] || fail "Depends lacks $d: $depends"
done
for d in qt6-base-dev firebird-dev cmake; do
    [[ "$depends" != *"$d"* ]] || fail "Depends names a build package: $d"
done

# A build of a later commit is a newer package; the release's own version stays the base.
version=$(dpkg-deb -f "$deb" Version)
if git -C "$src" rev-parse HEAD >/dev/null 2>&1; then
    [[ "$version" == 1.0.1+git* ]] || fail "version $version is not a commit's build"
    dpkg --compare-versions "$version" gt 1.0.1 || fail "$version is not above 1.0.1"
    changelog_top=$(zcat "$root/usr/share/doc/tarvenil/changelog.gz" | head -1)
    [[ "$changelog_top" == "tarvenil ($version) "* ]] || fail "changelog starts $changelog_top"
fi

# One release date in the metadata, the changelog and the manual page.
date_meta=$(sed -n 's/.*<release version="[^"]*" date="\([^"]*\)".*/\1/p' \
    "$root/usr/share/metainfo/br.com.tarvenil.Tarvenil.metainfo.xml")
date_man=$(zcat "$root/usr/share/man/man1/tarvenil.1.gz" | sed -n 's/^\.TH [^"]*"\([^"]*\)".*/\1/p')
date_log=$(zcat "$root/usr/share/doc/tarvenil/changelog.gz" |
    awk '/^tarvenil \(1\.0\.1\)/ { entry = 1 } entry && /^ -- / { sub(/.*>  /, ""); print; exit }')
[[ "$date_meta" == 2012-02-28 && "$date_man" == 2012-02-28 ]] ||
    fail "release dates: metainfo $date_meta, manual $date_man"
[[ $(date -u -d "$date_log" +%F) == "$date_meta" ]] || fail "changelog date $date_log"

# Hardening: bound now, stack protector, built with fortified functions. (No call of ours needs a
# check at run time: each copies a size the compiler proves, so none becomes a _chk function,
# and lintian's heuristic note about them stays.)
dynamic=$(readelf -d --dyn-syms -W "$root/usr/bin/tarvenil")
grep -q 'FLAGS.*NOW' <<<"$dynamic" || fail "not linked with BIND_NOW"
grep -q '__stack_chk_fail' <<<"$dynamic" || fail "no stack protector"
grep -q '^CMAKE_CXX_FLAGS:.*-D_FORTIFY_SOURCE=2' "$build/CMakeCache.txt" ||
    fail "not built with _FORTIFY_SOURCE"

# Prepared reports: the desktop entry opens them and their type is known by name and content.
desktop="$root/usr/share/applications/br.com.tarvenil.Tarvenil.desktop"
grep -qx 'Exec=tarvenil %f' "$desktop" || fail "the desktop entry does not take a file"
grep -qx 'MimeType=application/x-tarvenil-relatorio;' "$desktop" || fail "no MimeType"
mkdir -p "$work/mime/packages"
cp "$root/usr/share/mime/packages/br.com.tarvenil.Tarvenil.xml" "$work/mime/packages/"
update-mime-database "$work/mime" >/dev/null  # it warns that the folder is not searched
grep -q 'application/x-tarvenil-relatorio:\*\.tvr' "$work/mime/globs2" || fail "no *.tvr glob"
grep -q 'application/x-tarvenil-relatorio' "$work/mime/magic" || fail "no magic"

# Metadata and lintian.
desktop-file-validate "$desktop"
appstreamcli validate --no-net "$root/usr/share/metainfo/br.com.tarvenil.Tarvenil.metainfo.xml"
lintian --fail-on error,warning "$deb" 2>&1 | grep -v 'running with root privileges' || true
lintian --fail-on error,warning "$deb" >/dev/null 2>&1 || fail "lintian reports errors or warnings"

# --- The program as its users start it -------------------------------------------------------
bin="$root/usr/bin/tarvenil"
data_of() { echo "$1/.local/share/tarvenil"; }

# start USER HOME OUT [VAR=VALUE...]: the program in the background as USER, with what a login
# gives (plus the headless platform, and the messages written to OUT instead of shown), from the
# folder $from (the current one by default).
start() {
    local user=$1 home=$2 out=$3
    shift 3
    local -a as=()
    if [[ "$user" != "$(id -un)" ]]; then
        as=(runuser -u "$user" --)
        install -m 0600 -o "$user" /dev/null "$out.msg"  # where the user can write it
    fi
    (cd "${from:-.}" && exec "${as[@]}" env -i HOME="$home" USER="$user" LOGNAME="$user" \
        PATH=/usr/bin:/bin LANG=C.UTF-8 SHELL=/bin/sh QT_QPA_PLATFORM=offscreen \
        TARVENIL_MESSAGES_FILE="$out.msg" "$@" "$bin") >"$out.log" 2>&1 &
    pid=$!
    pids+=("$pid")
}

# A user's first start: the folder made with `single` and a database, the main window reached,
# no message shown, the end on SIGTERM; then the version the session start recorded.
first_start() {
    local user=$1 home=$2
    local data out="$work/$user"
    data=$(data_of "$home")
    start "$user" "$home" "$out"
    for _ in $(seq 60); do
        [[ -f "$data/Tarvenil.fdb" && -f "$data/single" ]] && break
        kill -0 "$pid" 2>/dev/null || fail "$user: the program ended: $(cat "$out".*)"
        sleep 0.5
    done
    [[ -f "$data/Tarvenil.fdb" && -f "$data/single" ]] || fail "$user: no database in $data"
    [[ $(stat -c %a "$data") == 700 ]] || fail "$user: the folder is not owner-only"
    sleep 8  # the session start, and a probe that may not connect
    kill -0 "$pid" 2>/dev/null || fail "$user: the program ended: $(cat "$out".*)"
    [[ -s "$out.msg" ]] && fail "$user: messages shown: $(cat "$out.msg")"
    kill -TERM "$pid"
    for _ in $(seq 40); do kill -0 "$pid" 2>/dev/null || break; sleep 0.25; done
    kill -0 "$pid" 2>/dev/null && fail "$user: the program did not end on SIGTERM"
    local versao
    versao=$(echo "SELECT versao FROM versao;" |
        FIREBIRD_LOCK="$work/lock" isql-fb -user SYSDBA -q "$data/Tarvenil.fdb" |
        grep -o '[0-9.]*-[0-9]*' || true)
    [[ "$versao" == 1.0.1-28022012 ]] || fail "$user: the main window did not record the version ($versao)"
    echo "ok: $user made $data on the first start and reached the main window"
}

if [[ $(id -u) -ne 0 ]]; then
    # Without root there are no other users to make: this user, with a new home.
    mkdir -p "$work/home"
    first_start "$(id -un)" "$work/home"
    exit 0
fi

# The machine as Debian's Firebird server leaves it: /tmp/firebird is the server's alone.
if getent passwd firebird >/dev/null && [[ ! -e /tmp/firebird ]]; then
    install -d -m 0770 -o firebird -g firebird /tmp/firebird
fi

mkdir -p "$work/homes"
for name in ana bruno carla dora; do
    user="tvpkg-$name-$$"
    useradd --no-create-home --home-dir "$work/homes/$name" --shell /bin/sh "$user"
    users+=("$user")
    install -d -m 0755 -o "$user" -g "$user" "$work/homes/$name"
done
ana=${users[0]} bruno=${users[1]} carla=${users[2]} dora=${users[3]}

# Two users one after the other: neither leaves anything in the way of the other.
first_start "$ana" "$work/homes/ana"
first_start "$bruno" "$work/homes/bruno"
for u in "$ana" "$bruno"; do
    [[ -z $(find /tmp/firebird -user "$u" 2>/dev/null) ]] || fail "$u left files in /tmp/firebird"
    locks="/tmp/runtime-$u/tarvenil-firebird"
    [[ -d "$locks" && $(stat -c %U:%a "$locks") == "$u:700" ]] ||
        fail "$u: the engine's locks are not in a folder of his own ($locks)"
done

# A folder left by a start that failed half-way: only the settings file. Started again, it is a
# first start.
half="$(data_of "$work/homes/carla")"
install -d -m 0700 -o "$carla" -g "$carla" "$work/homes/carla/.local" \
    "$work/homes/carla/.local/share" "$half"
install -m 0600 -o "$carla" -g "$carla" /dev/null "$half/tarvenil.conf"
first_start "$carla" "$work/homes/carla"
grep -q '^Usuario=SYSDBA' "$half/tarvenil.conf" || fail "carla's settings were not written"

# Another user made dora's fallback runtime folder first, so Qt has none to give her: her locks go
# to her cache folder, never to the folder she starts from, and a second copy started from
# elsewhere is still refused.
install -d -m 0755 "/tmp/runtime-$dora"
users_runtime_taken="/tmp/runtime-$dora"
first_start "$dora" "$work/homes/dora"
mkdir -p "$work/de-outra-pasta"
from="$work/homes/dora" start "$dora" "$work/homes/dora" "$work/dora-1"
first_pid=$pid
sleep 6
from="$work/de-outra-pasta" start "$dora" "$work/homes/dora" "$work/dora-2"
for _ in $(seq 60); do kill -0 "$pid" 2>/dev/null || break; sleep 0.5; done
kill -0 "$pid" 2>/dev/null && fail "dora's second copy runs beside the first"
grep -q 'O sistema já está aberto' "$work/dora-2.msg" || fail "dora's second copy: $(cat "$work"/dora-2.*)"
kill -TERM "$first_pid"
[[ -z $(find "$work/homes/dora" "$work/de-outra-pasta" -maxdepth 1 -name '*.lock') ]] ||
    fail "dora's lock is in the folder she started from"
[[ -d "$work/homes/dora/.cache/tarvenil-firebird" ]] || fail "dora's engine locks are not in her cache"
rm -rf "$users_runtime_taken"

# One deployment folder shared by two users of a group: one at a time. While ana works in it,
# bruno is told the database is in use (the engine holds the file), and nothing is harmed.
group="tvpkg-$$"
groupadd "$group"
usermod -a -G "$group" "$ana"
usermod -a -G "$group" "$bruno"
shared="$work/compartilhada"
install -d -m 2770 -g "$group" "$shared"
runuser -u "$ana" -- env -i HOME="$work/homes/ana" PATH=/usr/bin:/bin LANG=C.UTF-8 \
    sh -c "umask 007 && '$bin' --deploy-dir '$shared' --create-database --single" >/dev/null
start "$ana" "$work/homes/ana" "$work/shared-ana" TARVENIL_HOME="$shared"
ana_pid=$pid
sleep 6
kill -0 "$ana_pid" 2>/dev/null || fail "ana on the shared folder: $(cat "$work"/shared-ana.*)"
start "$bruno" "$work/homes/bruno" "$work/shared-bruno" TARVENIL_HOME="$shared"
for _ in $(seq 60); do kill -0 "$pid" 2>/dev/null || break; sleep 0.5; done
kill -0 "$pid" 2>/dev/null && fail "bruno opened the database ana has open"
grep -q 'Não Consegui encontrar o Banco de Dados' "$work/shared-bruno.msg" ||
    fail "bruno was not told: $(cat "$work"/shared-bruno.*)"
kill -TERM "$ana_pid"
for _ in $(seq 40); do kill -0 "$ana_pid" 2>/dev/null || break; sleep 0.25; done
count=$(echo "SELECT COUNT(*) FROM versao;" |
    FIREBIRD_LOCK="$work/lock" isql-fb -user SYSDBA -q "$shared/Tarvenil.fdb")
[[ $(tr -dc 0-9 <<<"$count") == 1 ]] || fail "the shared database is not whole: $count"
echo "ok: a shared folder serves one user at a time; the second is told (" \
    "$(tr '\r' ' ' <"$work/shared-bruno.msg" | grep -o 'Código de Erro:.*' | head -c 160))"
