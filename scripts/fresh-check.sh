#!/usr/bin/env bash
# Fresh-machine check: meets the program the way a newcomer and a package user do, each in a
# fresh Debian bookworm root (chroot).
#
#   Build root:   the README's one-line setup as root, then a user with sudo runs `make run` in a
#                 clone at a deep path (main window up, screenshot, SIGTERM), `make test` and
#                 `make package`.
#   Package root: never sees the source; only the .deb is installed, then the users ana and
#                 bruno, one after the other, and carla (whose data folder a failed first start
#                 left behind) start `tarvenil` from PATH in a login environment.
#
# Needs root and a Debian mirror; not part of `make test`. Screenshots, a log per step and the
# summary stay in the work folder.
set -euo pipefail

usage() {
    cat <<EOF
usage: scripts/fresh-check.sh [--worktree] [--keep] [--only build|package] [--deb FILE] [REPO]

  REPO             the repository to clone (default: the one this script lives in); its
                   committed HEAD is checked
  --worktree       check REPO's working tree instead: tracked and untracked, not ignored files
  --keep           keep the roots when a step failed (unmounted) to look into them
  --only build     only the build root (its .deb is kept in the work folder)
  --only package   only the package root, with the .deb of the last build run or --deb FILE
  --deb FILE       install FILE in the package root (implies --only package)

environment: MIRROR (default http://deb.debian.org/debian), SECURITY_MIRROR (default
http://deb.debian.org/debian-security; empty: none), FRESH_CHECK_DIR (default
/var/tmp/tarvenil-fresh-check). Delete FRESH_CHECK_DIR/bookworm-root.tar.gz to bootstrap anew.
EOF
}

worktree=0 keep=0 only='' deb='' repo=''
while (($#)); do
    case $1 in
        --worktree) worktree=1 ;;
        --keep) keep=1 ;;
        --only)
            [[ ${2:-} == build || ${2:-} == package ]] || { usage >&2; exit 2; }
            only=$2; shift ;;
        --deb)
            [[ -n ${2:-} ]] || { usage >&2; exit 2; }
            deb=$(realpath -e "$2") || exit 2; shift ;;
        -h|--help) usage; exit 0 ;;
        -*) usage >&2; exit 2 ;;
        *) [[ -z $repo ]] || { usage >&2; exit 2; }; repo=$1 ;;
    esac
    shift
done
if [[ -n $deb ]]; then
    [[ $only != build ]] || { echo "--deb goes with --only package" >&2; exit 2; }
    only=package
fi
if [[ $(id -u) -ne 0 ]]; then
    echo "fresh-check: needs root (debootstrap, chroot, mounts)" >&2
    exit 2
fi

script_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
repo=${repo:-$(git -C "$script_dir" rev-parse --show-toplevel)}
[[ -d $repo ]] && repo=$(realpath "$repo")
if ((worktree)) && ! git -C "$repo" rev-parse --show-toplevel >/dev/null 2>&1; then
    echo "fresh-check: --worktree needs a local repository: $repo" >&2
    exit 2
fi

MIRROR=${MIRROR:-http://deb.debian.org/debian}
SECURITY_MIRROR=${SECURITY_MIRROR-http://deb.debian.org/debian-security}
work=${FRESH_CHECK_DIR:-/var/tmp/tarvenil-fresh-check}
suite=bookworm
# debootstrap's default variant: a normal minimal Debian, as a newcomer's machine starts.
base_tar=$work/$suite-root.tar.gz
roots=$work/roots
logs=$work/logs
main_title='Tarvenil - Versão:1.0.1-28022012'
screen='-screen 0 1280x800x24'
watch=/usr/local/lib/fresh-check/watch.sh   # inside the roots
deep=/home/novato/projetos/clientes/construtora/sistemas/obras/0123456789abcdef0123456789abcdef01234567/tarvenil
fallback_setup='apt-get update && apt-get install -y make git sudo'

mkdir -p "$work" "$logs"
exec 9>"$work/lock"
flock -n 9 || { echo "fresh-check: another run holds $work/lock" >&2; exit 2; }

# ---------------------------------------------------------------------------------------------
# Host prerequisites.

missing=()
command -v debootstrap >/dev/null || missing+=(debootstrap)
command -v xwdtopnm >/dev/null && command -v pnmtopng >/dev/null || missing+=(netpbm)
command -v git >/dev/null || missing+=(git)
if ((${#missing[@]})); then
    echo "fresh-check: installing on this machine: ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    apt_host=(apt-get -o DPkg::Lock::Timeout=900 install -y -q --no-install-recommends)
    "${apt_host[@]}" "${missing[@]}" || { apt-get update -q && "${apt_host[@]}" "${missing[@]}"; }
fi

# ---------------------------------------------------------------------------------------------
# Processes, mounts and roots.

step_pid=

# The descendants of a process, each after its parent.
descendants() {
    local parent=$1 child
    for child in $(ps -o pid= --ppid "$parent" 2>/dev/null); do
        echo "$child"
        descendants "$child"
    done
}

kill_tree() {
    local pids
    pids=$(descendants "$1"; echo "$1")
    # shellcheck disable=SC2086
    kill -TERM $pids 2>/dev/null || true
    sleep 1
    # shellcheck disable=SC2086
    kill -KILL $pids 2>/dev/null || true
}

# Processes whose root directory is inside DIR: everything this script started in a chroot,
# including what left its parent (Xvfb, a Firebird server).
pids_in() {
    local dir=$1 p r
    for p in /proc/[0-9]*; do
        r=$(readlink "$p/root" 2>/dev/null) || continue
        [[ $r == "$dir" || $r == "$dir"/* ]] && echo "${p#/proc/}"
    done
    return 0
}

kill_in() {
    local dir=$1 pids
    pids=$(pids_in "$dir")
    [[ -n $pids ]] || return 0
    # shellcheck disable=SC2086
    kill -TERM $pids 2>/dev/null || true
    sleep 2
    pids=$(pids_in "$dir")
    # shellcheck disable=SC2086
    [[ -z $pids ]] || kill -KILL $pids 2>/dev/null || true
    sleep 0.5
}

# Mount points at or below DIR, deepest first.
mounts_below() {
    local dir=$1 t
    findmnt -rn -o TARGET | while IFS= read -r t; do
        t=$(printf '%b' "$t")   # findmnt -r writes a space as \x20
        [[ $t == "$dir" || $t == "$dir"/* ]] && echo "$t"
    done | sort -r
}

unmount_below() {
    local dir=$1 t
    for _ in 1 2 3 4 5; do
        [[ -n $(mounts_below "$dir") ]] || return 0
        while IFS= read -r t; do
            umount "$t" 2>/dev/null || umount -l "$t" 2>/dev/null || true
        done < <(mounts_below "$dir")
    done
    [[ -z $(mounts_below "$dir") ]]
}

# Removes a root only when nothing runs in it and nothing is mounted below it.
remove_root() {
    local dir=$1
    [[ -e $dir ]] || return 0
    kill_in "$dir"
    if ! unmount_below "$dir"; then
        echo "fresh-check: still mounted below $dir, not removed:" >&2
        mounts_below "$dir" >&2
        return 1
    fi
    rm -rf --one-file-system -- "$dir"
}

mount_root() {
    local dir=$1
    mount -t proc proc "$dir/proc"
    mount -t sysfs sysfs "$dir/sys"
    mount --bind /dev "$dir/dev"
    # Private before anything is mounted below it: on a host whose /dev is shared, the mounts
    # below would otherwise appear on the host's /dev as well.
    mount --make-private "$dir/dev"
    mount --bind /dev/pts "$dir/dev/pts"
    mount --make-private "$dir/dev/pts"
    mount -t tmpfs -o mode=1777,nosuid,nodev shm "$dir/dev/shm"
}

# A root from the pristine tarball (bootstrapped once, then reused so a rerun downloads nothing
# but what the root itself installs), set up as a fresh installation would be.
make_root() {
    local dir=$1
    if [[ ! -f $base_tar ]]; then
        local tmp=$roots/base
        remove_root "$tmp"
        echo "bootstrapping $suite from $MIRROR"
        nice -n 10 debootstrap "$suite" "$tmp" "$MIRROR"
        unmount_below "$tmp"
        nice -n 10 tar -C "$tmp" --numeric-owner -cpzf "$base_tar.part" .
        mv "$base_tar.part" "$base_tar"
        remove_root "$tmp"
    fi
    remove_root "$dir"
    mkdir -p "$dir"
    nice -n 10 tar -C "$dir" --numeric-owner -xpzf "$base_tar"

    {
        echo "deb $MIRROR $suite main"
        echo "deb $MIRROR $suite-updates main"
        [[ -z $SECURITY_MIRROR ]] || echo "deb $SECURITY_MIRROR $suite-security main"
    } >"$dir/etc/apt/sources.list"
    cp -L /etc/resolv.conf "$dir/etc/resolv.conf"
    printf '127.0.0.1\tlocalhost\n127.0.1.1\t%s\n::1\tlocalhost ip6-localhost ip6-loopback\n' \
        "$(hostname)" >"$dir/etc/hosts"
    # No service starts in a chroot: it would run in this machine's network and outlive the root.
    printf '#!/bin/sh\nexit 101\n' >"$dir/usr/sbin/policy-rc.d"
    chmod 755 "$dir/usr/sbin/policy-rc.d"
    install -D -m 755 /dev/stdin "$dir$watch" <<<"$watch_script"
    mount_root "$dir"
    echo "root ready: $dir"
}

# A command as root inside a root, with a clean environment.
in_root() {
    local dir=$1; shift
    chroot "$dir" /usr/bin/env -i HOME=/root TERM="${TERM:-dumb}" DEBIAN_FRONTEND=noninteractive \
        PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin "$@" </dev/null
}

# A shell command line as USER, in the environment of a login.
as_login() {
    local dir=$1 user=$2 line=$3
    echo "[$user] \$ $line"
    chroot "$dir" /usr/sbin/runuser -l "$user" -c "$line" </dev/null
}

# An X display number free on this machine: the roots share its network, and with it the
# abstract X sockets, while xvfb-run -a only sees the lock files of its own root's /tmp.
free_display() {
    local n=99
    while [[ -e /tmp/.X$n-lock ]] || grep -q "@/tmp/.X11-unix/X$n\$" /proc/net/unix; do
        n=$((n + 1))
    done
    echo "$n"
}

# Runs COMMAND as USER under xvfb-run through the watcher below, then turns its screenshot
# into PNG.   session ROOT USER PNG LIMIT_SECONDS 'cd DIR && ' COMMAND
session() {
    local dir=$1 user=$2 png=$3 limit=$4 prefix=$5 cmd=$6 out rc=0
    out=/var/tmp/fresh-check/$user
    rm -f "$png"
    in_root "$dir" install -d -m 700 -o "$user" -g "$user" "$out"
    rm -f "$dir$out"/*
    as_login "$dir" "$user" "${prefix}xvfb-run -a -n $(free_display) -s \"$screen -fbdir $out\" $watch $out $limit $cmd" ||
        rc=$?
    if [[ -f $dir$out/screen.xwd ]]; then
        xwdtopnm "$dir$out/screen.xwd" 2>/dev/null | pnmtopng >"$png"
        echo "screenshot: $png"
    fi
    return "$rc"
}

# Runs under xvfb-run inside a root: starts a command, waits for the main window, takes the
# screenshot and ends the program with SIGTERM. Exits 0 only when the main window came up alone
# and the program then ended cleanly.
read -r -d '' watch_script <<'WATCH' || true
#!/bin/bash
# watch.sh OUT LIMIT_SECONDS COMMAND...   (OUT is also the X server's -fbdir)
set -uo pipefail
out=$1 limit=$2; shift 2
main_title='@TITLE@'
say() { echo "fresh-check: $*"; }

# Viewable top-level windows, "id<TAB>name" a line. Without a window manager these are the
# root window's children.
toplevels() {
    local id info name
    LC_ALL=C.UTF-8 xwininfo -root -tree 2>/dev/null | sed -n 's/^     \(0x[0-9a-f]*\) .*/\1/p' |
        while read -r id; do
            info=$(LC_ALL=C.UTF-8 xwininfo -id "$id" 2>/dev/null) || continue
            grep -q 'Map State: IsViewable' <<<"$info" || continue
            # xwininfo: Window id: 0x400007 "title"   or   ... (has no name)
            name=$(sed -n 's/^xwininfo: Window id: 0x[0-9a-f]* //p' <<<"$info")
            [[ $name == \"*\" ]] && name=${name:1:-1}
            printf '%s\t%s\n' "$id" "$name"
        done
}
geometry() {
    LC_ALL=C.UTF-8 xwininfo -id "$1" 2>/dev/null | sed -n 's/^ *-geometry //p'
}
shoot() {
    cp "$out/Xvfb_screen0" "$out/screen.xwd"
}
ended() { [[ -f $out/rc ]]; }

# The command in a session of its own, so that whatever it started can be ended together.
OUT=$out setsid bash -c '"$@"; echo $? >"$OUT/rc"' command "$@" </dev/null &
group=$!
stop_all() {
    ended && return 0
    kill -TERM -- -"$group" 2>/dev/null
    sleep 3
    kill -KILL -- -"$group" 2>/dev/null
}
trap stop_all EXIT

start=$SECONDS others_since='' main=''
while :; do
    if ended; then
        say "the program ended before its main window, status $(cat "$out/rc")"
        exit 1
    fi
    windows=$(toplevels)
    main=$(awk -F'\t' -v t="$main_title" '$2 == t { print $1; exit }' <<<"$windows")
    [[ -z $main ]] || break
    if [[ -n $windows ]]; then
        # An opening window comes and goes; a window that stays instead of the main one is a
        # message box or a dialog waiting for someone.
        others_since=${others_since:-$SECONDS}
        if ((SECONDS - others_since >= 45)); then
            shoot
            say "no main window; instead, for 45 s:"
            while IFS=$'\t' read -r id name; do say "  $id \"$name\" $(geometry "$id")"; done <<<"$windows"
            exit 1
        fi
    else
        others_since=
    fi
    if ((SECONDS - start >= limit)); then
        shoot
        say "no main window after $limit s"
        exit 1
    fi
    sleep 2
done
say "main window up after $((SECONDS - start)) s: $main $(geometry "$main")"

# Time to paint, and for whatever the session start shows.
sleep 6
status=0
windows=$(toplevels)
shoot
if ended; then
    say "the program ended after its main window showed, status $(cat "$out/rc")"
    exit 1
fi
while IFS=$'\t' read -r id name; do
    [[ $id == "$main" ]] && continue
    say "another window is up: $id \"$name\" $(geometry "$id")"
    status=1
done <<<"$windows"
grep -q "^$main"$'\t' <<<"$windows" || { say "the main window went away"; status=1; }

pid=$(xprop -id "$main" _NET_WM_PID 2>/dev/null | sed -n 's/.* = \([0-9]*\)$/\1/p')
if [[ -z $pid ]]; then
    say "the main window names no process (_NET_WM_PID)"
    exit 1
fi
say "SIGTERM to the program, process $pid"
kill -TERM "$pid"
for _ in $(seq 80); do
    ended && break
    sleep 0.25
done
if ! ended; then
    say "the program did not end within 20 s of SIGTERM"
    exit 1
fi
rc=$(cat "$out/rc")
say "the program ended, status $rc"
[[ $rc == 0 ]] || status=1
exit "$status"
WATCH
watch_script=${watch_script//@TITLE@/$main_title}

# ---------------------------------------------------------------------------------------------
# Steps: each runs in the background with its output in a log of its own (so that a signal is
# handled at once), timed, and recorded as PASS, FAIL or SKIP.

labels=() times=() results=() last_rc=0 step_label='' step_t0=0

record() {
    labels+=("$1"); times+=("$2"); results+=("$3")
}

run_step() {
    local label=$1 log=$logs/$2.log t0=$SECONDS
    shift 2
    echo "== $label"
    ("$@") >"$log" 2>&1 </dev/null 9>&- &
    step_pid=$! step_label=$label step_t0=$t0
    last_rc=0
    wait "$step_pid" || last_rc=$?
    step_pid=
    grep -h '^WARNING' "$log" | sed 's/^/   /' || true
    if ((last_rc == 0)); then
        record "$label" $((SECONDS - t0)) PASS
        echo "   PASS ($((SECONDS - t0)) s)"
    else
        record "$label" $((SECONDS - t0)) FAIL
        echo "   FAIL (status $last_rc, $((SECONDS - t0)) s); the end of $log:"
        tail -n 40 "$log" | sed 's/^/   | /'
    fi
}

skip_step() {
    record "$1" 0 SKIP
    echo "== $1: skipped ($2)"
}

summary() {
    local i
    ((${#labels[@]})) || return 0
    {
        echo
        printf '%-50s %9s  %s\n' step time result
        for i in "${!labels[@]}"; do
            printf '%-50s %6d:%02d  %s\n' "${labels[i]}" $((times[i] / 60)) $((times[i] % 60)) \
                "${results[i]}"
        done
        echo
        echo "logs and screenshots: $work"
    } | tee "$work/summary.txt"
    ! failed
}

# True when a step did not pass.
failed() {
    local r
    for r in "${results[@]}"; do [[ $r == PASS ]] || return 0; done
    return 1
}

cleanup() {
    local rc=$? dir
    # Not to be cut short while processes end and mounts go: a second Ctrl+C waits.
    trap '' INT TERM HUP
    trap - EXIT
    set +e
    if [[ -n $step_pid ]]; then
        kill_tree "$step_pid"
        record "$step_label" $((SECONDS - step_t0)) INTERRUPTED
    fi
    for dir in "$roots"/*; do
        [[ -e $dir ]] || continue
        kill_in "$dir"
        unmount_below "$dir"
        if ((keep)) && [[ $dir != "$roots/base" ]] && { ((rc != 0)) || failed; }; then
            echo "kept: $dir"
        else
            remove_root "$dir"
        fi
    done
    if [[ -n $(mounts_below "$roots") ]]; then
        echo "fresh-check: still mounted:" >&2
        mounts_below "$roots" >&2
        rc=1
    fi
    if ((rc > 128)); then
        echo "fresh-check: interrupted"
        summary
    fi
    exit "$rc"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
trap 'exit 129' HUP

# ---------------------------------------------------------------------------------------------
# The build root.

build=$roots/build

# The README's setup line for a fresh machine as root: in its first ```sh block, the line with
# the comment "# fresh machine, as root".
readme_setup_line() {
    awk '/^[ \t]*```/ { if (inside) exit; if ($0 ~ /^[ \t]*```(sh|bash|shell|console)[ \t]*$/) inside = 1; next }
         inside && tolower($0) ~ /#[ \t]*fresh machine,?[ \t]+as root/ { print; exit }' \
        "$build$deep/README.md" | sed 's/^[ \t]*\$[ \t]*//'
}

step_setup() {
    local line
    line=$(readme_setup_line)
    if [[ -z $line ]]; then
        echo "WARNING: the README has no setup line marked '# fresh machine, as root'; running: $fallback_setup"
        line=$fallback_setup
    fi
    as_login "$build" root "$line"
}

# The source as a newcomer gets it: a clone (or the working tree over it), owned by novato.
place_source() {
    local dest=$build$deep
    rm -rf "$build/home/novato/projetos"
    mkdir -p "$(dirname "$dest")"
    git clone -q --no-hardlinks "$repo" "$dest"
    if ((worktree)); then
        (cd "$repo" && git ls-files -z -co --exclude-standard |
            while IFS= read -r -d '' f; do [[ -e $f || -L $f ]] && printf '%s\0' "$f"; done |
            tar --null -T - -cf -) | tar -C "$dest" -xf -
        (cd "$repo" && git ls-files -z -d) | (cd "$dest" && xargs -0r rm -f --)
        echo "working tree copied over the clone:"
        git -C "$dest" status --short
    fi
    git -C "$dest" log -1 --oneline
}

step_build_root() {
    make_root "$build"
    # The newcomer, with a home of his own, before anything is placed in it.
    in_root "$build" useradd -m -s /bin/bash novato
    # The README is read from the source as the newcomer has it.
    place_source
    in_root "$build" chown -R novato:novato /home/novato/projetos
}

step_sudo() {
    in_root "$build" mkdir -p /etc/sudoers.d
    echo 'novato ALL=(ALL:ALL) NOPASSWD: ALL' >"$build/etc/sudoers.d/novato"
    chmod 440 "$build/etc/sudoers.d/novato"
    # Only to see the program's windows (xwininfo): the display itself comes from the README's
    # own way of running without one.
    in_root "$build" apt-get install -y -q --no-install-recommends x11-utils
}

step_make_run() {
    # As the README says for a machine without a display: `make deps` once (through sudo; it
    # brings Xvfb), then `xvfb-run -a make run`, which builds and starts the program. The wait
    # is long because it compiles.
    as_login "$build" novato "cd $deep && make deps"
    session "$build" novato "$work/build-root-novato.png" 2400 "cd $deep && " "make run"
}

step_make_test() {
    as_login "$build" novato "cd $deep && make test"
}

step_make_package() {
    local found=()
    as_login "$build" novato "cd $deep && make package"
    shopt -s nullglob
    found=("$build$deep"/build-package/tarvenil_*.deb)
    ((${#found[@]} == 1)) || { echo "expected one build-package/tarvenil_*.deb, found ${#found[@]}"; exit 1; }
    rm -f "$work"/tarvenil_*.deb
    cp "${found[0]}" "$work/"
    echo "package: $work/$(basename "${found[0]}")"
}

if [[ $only != package ]]; then
    rm -f "$logs"/build-*.log "$work/build-root-novato.png"
    run_step "build: unpack root, user novato, clone" build-1-root step_build_root
    if ((last_rc == 0)); then
        run_step "build: README setup line (root)" build-2-setup step_setup
    else
        skip_step "build: README setup line (root)" "no root"
    fi
    if ((last_rc == 0)); then
        run_step "build: sudo for novato, display tools" build-3-sudo step_sudo
    else
        skip_step "build: sudo for novato, display tools" "no setup"
    fi
    if ((last_rc == 0)); then
        run_step "build: make run until the main window" build-4-make-run step_make_run
        run_step "build: make test" build-5-make-test step_make_test
        run_step "build: make package" build-6-make-package step_make_package
    else
        for s in "make run until the main window" "make test" "make package"; do
            skip_step "build: $s" "no sudo"
        done
    fi
    if ((keep)) && failed; then
        kill_in "$build"; unmount_below "$build"; echo "kept: $build"
    else
        remove_root "$build"
    fi
fi

# ---------------------------------------------------------------------------------------------
# The package root.

pkg=$roots/package

step_package_root() {
    make_root "$pkg"
    cp "$deb" "$pkg/root/"
}

step_install() {
    as_login "$pkg" root "cd /root && apt-get update && apt-get install -y ./tarvenil_*.deb"
    as_login "$pkg" root "command -v tarvenil && dpkg-query -W tarvenil"
}

step_display() {
    # Only to have a display and see its windows: a desktop user has an X server already.
    in_root "$pkg" apt-get install -y -q --no-install-recommends xvfb xauth x11-utils
    # Debian's Firebird server package makes the machine-wide lock folder its own; without it,
    # the first user's embedded engine makes it.
    if in_root "$pkg" getent passwd firebird; then
        in_root "$pkg" install -d -m 0770 -o firebird -g firebird /tmp/firebird
    fi
    in_root "$pkg" ls -ld /tmp/firebird 2>/dev/null || echo "no /tmp/firebird yet"
}

check_data_folder() {
    local user=$1 dir uid ok=0 f
    dir=$pkg/home/$user/.local/share/tarvenil
    uid=$(in_root "$pkg" id -u "$user")
    in_root "$pkg" ls -la "/home/$user/.local/share/tarvenil" || return 1
    for f in Tarvenil.fdb single; do
        [[ -f $dir/$f ]] || { echo "missing: ~$user/.local/share/tarvenil/$f"; ok=1; }
    done
    [[ $(stat -c %a "$dir") == 700 ]] || { echo "mode $(stat -c %a "$dir"), not 700"; ok=1; }
    [[ $(stat -c %u "$dir") == "$uid" ]] || { echo "not owned by $user"; ok=1; }
    return $ok
}

step_user_session() {
    local user=$1 rc=0
    in_root "$pkg" useradd -m -s /bin/bash "$user"
    if [[ $user == carla ]]; then
        # What a first start that failed leaves: the folder and an empty settings file.
        as_login "$pkg" carla 'mkdir -p ~/.local/share/tarvenil && chmod 700 ~/.local/share/tarvenil &&
            : >~/.local/share/tarvenil/tarvenil.conf && chmod 600 ~/.local/share/tarvenil/tarvenil.conf'
    fi
    session "$pkg" "$user" "$work/package-root-$user.png" 300 "" tarvenil || rc=$?
    check_data_folder "$user" || rc=1
    in_root "$pkg" ls -ld /tmp/firebird 2>/dev/null || echo "no /tmp/firebird"
    return "$rc"
}

if [[ $only != build ]]; then
    rm -f "$logs"/package-*.log "$work"/package-root-*.png
    if [[ -z $deb ]]; then
        shopt -s nullglob
        debs=("$work"/tarvenil_*.deb)
        shopt -u nullglob
        ((${#debs[@]} == 1)) && deb=${debs[0]}
    fi
    if [[ -z $deb ]]; then
        echo "fresh-check: no .deb: build one (--only build) or give --deb FILE" >&2
        record "package: a .deb to install" 0 FAIL
    else
        echo "package: $deb"
        run_step "package: unpack root" package-1-root step_package_root
        if ((last_rc == 0)); then
            run_step "package: install the .deb" package-2-install step_install
        fi
        if ((last_rc == 0)); then
            run_step "package: xvfb, x11-utils, Firebird lock folder" package-3-display step_display
        fi
        if ((last_rc == 0)); then
            run_step "package: ana" package-4-ana step_user_session ana
            run_step "package: bruno" package-5-bruno step_user_session bruno
            run_step "package: carla (folder left by a failed start)" package-6-carla \
                step_user_session carla
        else
            skip_step "package: users ana, bruno, carla" "the installation failed"
        fi
    fi
fi

summary
