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
  # CUPS with a PDF queue for the printing tests: they print through
  # CUPS_SERVER and read the finished PDFs from VELMARISK_CUPS_PDF.
  VELMARISK_CUPSDIR=$(mktemp -d /tmp/velmarisk-cups.XXXXXX)
  local cport=$((40000 + RANDOM % 10000))
  if bash "$(dirname "${BASH_SOURCE[0]}")/cups-testserver.sh" start "$VELMARISK_CUPSDIR" "$cport"; then
    export VELMARISK_CUPSDIR CUPS_SERVER=127.0.0.1:$cport VELMARISK_CUPS_PDF=$VELMARISK_CUPSDIR/pdf
    echo "test-services: CUPS auf 127.0.0.1:$cport, Warteschlange velmarisk-pdf ($VELMARISK_CUPS_PDF)"
  else
    rm -rf "$VELMARISK_CUPSDIR"
    unset VELMARISK_CUPSDIR
    echo "test-services: WARNUNG: kein CUPS-Testserver, Drucktests schreiben nur Qt-PDF-Dateien" >&2
  fi
}
velmarisk_services_stop() {
  if [ -n "${VELMARISK_PGDIR:-}" ]; then
    bash "$(dirname "${BASH_SOURCE[0]}")/pg-testcluster.sh" stop "$VELMARISK_PGDIR"
    unset VELMARISK_PGDIR VELMARISK_PGHOST VELMARISK_PGPORT
  fi
  if [ -n "${VELMARISK_CUPSDIR:-}" ]; then
    bash "$(dirname "${BASH_SOURCE[0]}")/cups-testserver.sh" stop "$VELMARISK_CUPSDIR"
    unset VELMARISK_CUPSDIR CUPS_SERVER VELMARISK_CUPS_PDF
  fi
}
