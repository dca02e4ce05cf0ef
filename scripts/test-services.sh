#!/usr/bin/env bash
# start|stop the throwaway servers the tests talk to (all on loopback).
# Sourced by scripts/test.sh; exports what the tests need to find them.
# Each service adds its own block below.
velmarisk_services_start() {
  # PostgreSQL for the database layer: tests read VELMARISK_PGHOST/-PORT and
  # connect as PGUSER (trust on loopback).
  local pgbin=${PG_BIN:-/usr/lib/postgresql/15/bin}
  if [ -x "$pgbin/initdb" ]; then
    VELMARISK_PGDIR=$(mktemp -d /tmp/velmarisk-pg.XXXXXX)
    local port=$((50000 + RANDOM % 10000))
    bash "$(dirname "${BASH_SOURCE[0]}")/pg-testcluster.sh" start "$VELMARISK_PGDIR" "$port"
    export VELMARISK_PGDIR VELMARISK_PGHOST=127.0.0.1 VELMARISK_PGPORT=$port PGUSER=postgres
    echo "test-services: PostgreSQL auf 127.0.0.1:$port ($VELMARISK_PGDIR)"
  else
    echo "test-services: WARNUNG: keine PostgreSQL-Binaries in $pgbin, PostgreSQL-Tests werden übersprungen" >&2
  fi
}
velmarisk_services_stop() {
  if [ -n "${VELMARISK_PGDIR:-}" ]; then
    bash "$(dirname "${BASH_SOURCE[0]}")/pg-testcluster.sh" stop "$VELMARISK_PGDIR"
    unset VELMARISK_PGDIR VELMARISK_PGHOST VELMARISK_PGPORT
  fi
}
