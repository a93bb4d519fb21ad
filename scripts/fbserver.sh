#!/usr/bin/env bash
# A Firebird server for the tests of server mode, started on a port of its own so it never meets
# a server the machine may run on 3050. It uses the installed engine and security database; the
# administrator's password, set when firebird3.0-server was installed, is printed on standard
# output for the test that started it (and nowhere else).
#
#   scripts/fbserver.sh start DIR PORT   # starts the server, waits for it, prints the password
#   scripts/fbserver.sh stop DIR
set -euo pipefail

cmd=${1:?start or stop}
dir=${2:?folder}
server=/usr/sbin/firebird
password_file=/etc/firebird/3.0/SYSDBA.password

case "$cmd" in
start)
    port=${3:?port}
    [[ -x $server && -r $password_file ]] || { echo "firebird3.0-server is not installed (or $password_file is not readable)" >&2; exit 1; }
    mkdir -p "$dir"
    setsid "$server" -p "$port" > "$dir/server.log" 2>&1 < /dev/null &
    echo $! > "$dir/server.pid"
    for _ in $(seq 1 100); do
        if (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; then
            sed -n 's/^ISC_PASSWORD="\{0,1\}\([^"]*\)"\{0,1\}$/\1/p' "$password_file"
            exit 0
        fi
        sleep 0.1
    done
    echo "the Firebird server did not start; see $dir/server.log" >&2
    exit 1
    ;;
stop)
    if [[ -f $dir/server.pid ]]; then
        kill "$(cat "$dir/server.pid")" 2>/dev/null || true
        rm -f "$dir/server.pid"
    fi
    ;;
*)
    echo "usage: $0 start DIR PORT | stop DIR" >&2
    exit 2
    ;;
esac
