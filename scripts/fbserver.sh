#!/usr/bin/env bash
# A Firebird server for the tests of server mode. Each server is private to the test that starts
# it: its own root folder (configuration, lock folder, security database with a fresh random
# SYSDBA password), listening on 127.0.0.1 only, on a port of its own. The password is printed on
# standard output for the test that started it, and nowhere else.
#
#   scripts/fbserver.sh start DIR PORT [WIRECRYPT]
#                                        # starts the server, waits for it, prints the password;
#                                        # WIRECRYPT (Required, Enabled, Disabled) is its wire
#                                        # encryption, Firebird's default (Required) when omitted
#   scripts/fbserver.sh stop DIR         # ends it for sure: asks, waits, then kills
#   scripts/fbserver.sh stop-all PARENT  # stops every server under PARENT; fails if one was left
set -euo pipefail

cmd=${1:?start, stop or stop-all}
server=/usr/sbin/firebird
engine=/usr/lib/$(gcc -print-multiarch 2>/dev/null || echo x86_64-linux-gnu)/firebird/3.0

alive() { [[ -n ${1:-} ]] && kill -0 "$1" 2>/dev/null; }

# Stops the server of DIR; fails when none was running. Its security database's folder goes
# with it, whatever state it was in.
stop_one() {
    local dir=$1 rc=0
    stop_server "$dir" || rc=$?
    if [[ -f $dir/security.dir ]]; then
        rm -rf "$(cat "$dir/security.dir")"
        rm -f "$dir/security.dir"
    fi
    return $rc
}

stop_server() {
    local dir=$1 pid
    [[ -f $dir/server.pid ]] || return 1
    pid=$(cat "$dir/server.pid")
    rm -f "$dir/server.pid"
    alive "$pid" || return 1
    # The server may ignore SIGTERM; it gets five seconds, then SIGKILL.
    kill -TERM "$pid" 2>/dev/null || true
    for _ in $(seq 1 50); do
        alive "$pid" || return 0
        sleep 0.1
    done
    kill -KILL "$pid" 2>/dev/null || true
    while alive "$pid"; do sleep 0.05; done
    return 0
}

case "$cmd" in
start)
    dir=${2:?folder}
    port=${3:?port}
    wirecrypt=${4:-}
    case "$wirecrypt" in
    ''|Required|Enabled|Disabled) ;;
    *) echo "WIRECRYPT is Required, Enabled or Disabled" >&2; exit 2 ;;
    esac
    [[ -x $server ]] || { echo "firebird3.0-server is not installed" >&2; exit 1; }
    command -v isql-fb >/dev/null || { echo "firebird3.0-utils is not installed" >&2; exit 1; }
    dir=$(mkdir -p "$dir" && cd "$dir" && pwd)
    mkdir -p "$dir/root" "$dir/lock"
    for f in firebird.msg plugins UDF plugins.conf fbtrace.conf; do
        [[ -e $engine/$f ]] && ln -sfn "$engine/$f" "$dir/root/$f"
    done
    # The character sets module is refused through a link: the engine checks where it really is.
    mkdir -p "$dir/root/intl"
    cp -fL "$engine/intl/libfbintl.so" "$engine/intl/fbintl.conf" "$dir/root/intl/"
    # The security database lives in a short folder of its own: the server hands its path (an
    # alias is expanded first) to the service manager's utilities in a block of at most 255
    # bytes, which the path of a clone in a deep folder overflows ("attempt to store 299 bytes in
    # a clumplet"), and every shutdown or validation through the service manager fails. A real
    # server keeps it in /var/lib/firebird, well within that.
    security=$(mktemp -d /tmp/fbseg.XXXXXX)
    echo "$security" > "$dir/security.dir"
    : > "$dir/root/databases.conf"
    cat > "$dir/root/firebird.conf" <<EOF
RemoteBindAddress = 127.0.0.1
RemoteServicePort = $port
SecurityDatabase = $security/security3.fdb
UdfAccess = None
EOF
    if [[ -n $wirecrypt ]]; then echo "WireCrypt = $wirecrypt" >> "$dir/root/firebird.conf"; fi
    password=$(head -c 32 /dev/urandom | base64 | tr -dc 'A-Za-z0-9' | head -c 16)
    export FIREBIRD=$dir/root FIREBIRD_LOCK=$dir/lock
    isql-fb -q -user SYSDBA > "$dir/security.log" 2>&1 <<EOF
CREATE DATABASE '$security/security3.fdb';
CREATE USER SYSDBA PASSWORD '$password';
COMMIT;
EOF
    setsid "$server" > "$dir/server.log" 2>&1 < /dev/null &
    echo $! > "$dir/server.pid"
    for _ in $(seq 1 100); do
        if (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; then
            echo "$password"
            exit 0
        fi
        alive "$(cat "$dir/server.pid")" || break
        sleep 0.1
    done
    stop_one "$dir" || true
    echo "the Firebird server did not start; see $dir/server.log" >&2
    exit 1
    ;;
stop)
    stop_one "${2:?folder}" || true
    ;;
stop-all)
    parent=${2:?folder}
    left=0
    [[ -d $parent ]] || exit 0
    while IFS= read -r -d '' pidfile; do
        if stop_one "$(dirname "$pidfile")"; then
            echo "a test server was still running in $(dirname "$pidfile"); it has been stopped" >&2
            left=1
        fi
    done < <(find "$parent" -name server.pid -print0)
    exit $left
    ;;
*)
    echo "usage: $0 start DIR PORT [WIRECRYPT] | stop DIR | stop-all PARENT" >&2
    exit 2
    ;;
esac
