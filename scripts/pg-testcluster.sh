#!/usr/bin/env bash
# A throwaway PostgreSQL cluster on loopback for the tests.
#   pg-testcluster.sh start DIR PORT   initdb into DIR, start on 127.0.0.1:PORT,
#                                      create database "tolvar"
#   pg-testcluster.sh stop DIR         stop and remove DIR
# initdb refuses to run as root, so as root the cluster runs as "postgres".
# Superuser "postgres", trust authentication (loopback only), fsync off.
# synchronous_commit stays on: tests stop the server in the middle of saves
# and rely on every acknowledged commit being there afterwards.
set -euo pipefail
PG_BIN=${PG_BIN:-/usr/lib/postgresql/15/bin}
cmd=${1:?start|stop}
dir=${2:?Verzeichnis}

als_besitzer() {
  if [ "$(id -u)" -eq 0 ]; then
    runuser -u postgres -- "$@"
  else
    "$@"
  fi
}

case "$cmd" in
  start)
    port=${3:?Port}
    [ -x "$PG_BIN/initdb" ] || { echo "pg-testcluster: $PG_BIN/initdb fehlt" >&2; exit 3; }
    mkdir -p "$dir"
    if [ "$(id -u)" -eq 0 ]; then chown postgres: "$dir"; fi
    als_besitzer "$PG_BIN/initdb" -D "$dir/data" -U postgres -A trust -E UTF8 --locale=C >"$dir/initdb.log" 2>&1 \
      || { cat "$dir/initdb.log" >&2; exit 1; }
    als_besitzer "$PG_BIN/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w -t 30 \
      -o "-p $port -k $dir -c listen_addresses=127.0.0.1 -c fsync=off -c full_page_writes=off -c max_connections=200" \
      start >/dev/null || { cat "$dir/server.log" >&2; exit 1; }
    "$PG_BIN/psql" -h 127.0.0.1 -p "$port" -U postgres -d postgres -qAt -c "CREATE DATABASE tolvar" >/dev/null
    ;;
  stop)
    if [ -d "$dir/data" ]; then
      als_besitzer "$PG_BIN/pg_ctl" -D "$dir/data" -m immediate -w stop >/dev/null 2>&1 || true
    fi
    rm -rf "$dir"
    ;;
  *)
    echo "pg-testcluster: start|stop" >&2
    exit 2
    ;;
esac
