#!/usr/bin/env bash
# start|stop the throwaway servers the tests talk to (all on loopback).
# Sourced by scripts/test.sh; exports what the tests need to find them.
# Each service adds its own block below.
#
# A service that does not start is a warning, and its tests skip loudly; with
# VELMARISK_TESTDIENSTE_PFLICHT=1 (scripts/test.sh, CI) it is an error: its
# start function and velmarisk_services_start return non-zero, and its tests
# would fail. A port that turns out to be taken is given up for another one.

velmarisk_skript() { echo "$(dirname "${BASH_SOURCE[0]}")/$1"; }

# Says why a service is missing: a warning (status 0), or under the switch an
# error (status 1).
velmarisk_dienst_fehlt() {
  if [ "${VELMARISK_TESTDIENSTE_PFLICHT:-}" = 1 ]; then
    echo "test-services: FEHLER: $1 (VELMARISK_TESTDIENSTE_PFLICHT=1)" >&2
    return 1
  fi
  echo "test-services: WARNUNG: $1" >&2
  return 0
}

# How often a service is tried on a fresh port before it counts as missing.
VELMARISK_PORT_VERSUCHE=${VELMARISK_PORT_VERSUCHE:-5}

# velmarisk_zufallsport BASIS SPANNE: a random port P in [BASIS, BASIS+SPANNE)
# where nothing listens on P and P+1 right now. Someone may still take it
# before the server binds: the callers try again on another port.
velmarisk_zufallsport() {
  local p _
  for _ in $(seq 1 50); do
    p=$(($1 + RANDOM % $2))
    if ! (exec 3<>"/dev/tcp/127.0.0.1/$p") 2>/dev/null && ! (exec 3<>"/dev/tcp/127.0.0.1/$((p + 1))") 2>/dev/null; then
      echo "$p"
      return 0
    fi
  done
  echo $(($1 + RANDOM % $2))
}

# ---- PostgreSQL for the database layer ----
# Tests read VELMARISK_PGHOST/-PORT and connect as PGUSER (trust on loopback).
velmarisk_pg_start() {
  local pgbin=${PG_BIN:-/usr/lib/postgresql/15/bin}
  if [ ! -x "$pgbin/initdb" ]; then
    velmarisk_dienst_fehlt "keine PostgreSQL-Binaries in $pgbin, PostgreSQL-Tests werden übersprungen"
    return
  fi
  local versuch dir port
  for versuch in $(seq 1 "$VELMARISK_PORT_VERSUCHE"); do
    dir=$(mktemp -d /tmp/velmarisk-pg.XXXXXX)
    port=$(velmarisk_zufallsport 50000 10000)
    if bash "$(velmarisk_skript pg-testcluster.sh)" start "$dir" "$port"; then
      export VELMARISK_PGDIR=$dir VELMARISK_PGHOST=127.0.0.1 VELMARISK_PGPORT=$port PGUSER=postgres
      echo "test-services: PostgreSQL auf 127.0.0.1:$port ($VELMARISK_PGDIR)"
      return 0
    fi
    bash "$(velmarisk_skript pg-testcluster.sh)" stop "$dir"
    echo "test-services: PostgreSQL startet nicht auf Port $port (Versuch $versuch)" >&2
  done
  velmarisk_dienst_fehlt "PostgreSQL startet nicht, PostgreSQL-Tests werden übersprungen"
}
velmarisk_pg_stop() {
  if [ -n "${VELMARISK_PGDIR:-}" ]; then
    bash "$(velmarisk_skript pg-testcluster.sh)" stop "$VELMARISK_PGDIR"
    unset VELMARISK_PGDIR VELMARISK_PGHOST VELMARISK_PGPORT
  fi
}

# ---- CUPS with a PDF queue for the printing tests ----
# They print through CUPS_SERVER and read the finished PDFs from
# VELMARISK_CUPS_PDF.
velmarisk_cups_start() {
  local versuch dir port rc
  for versuch in $(seq 1 "$VELMARISK_PORT_VERSUCHE"); do
    dir=$(mktemp -d /tmp/velmarisk-cups.XXXXXX)
    port=$(velmarisk_zufallsport 40000 10000)
    rc=0
    bash "$(velmarisk_skript cups-testserver.sh)" start "$dir" "$port" || rc=$?
    if [ "$rc" -eq 0 ]; then
      export VELMARISK_CUPSDIR=$dir CUPS_SERVER=127.0.0.1:$port VELMARISK_CUPS_PDF=$dir/pdf
      echo "test-services: CUPS auf 127.0.0.1:$port, Warteschlange velmarisk-pdf ($VELMARISK_CUPS_PDF)"
      return 0
    fi
    bash "$(velmarisk_skript cups-testserver.sh)" stop "$dir"
    # 3: something is missing (programs, root); another port will not help.
    [ "$rc" -eq 3 ] && break
    echo "test-services: CUPS startet nicht auf Port $port (Versuch $versuch)" >&2
  done
  velmarisk_dienst_fehlt "kein CUPS-Testserver, Drucktests schreiben nur Qt-PDF-Dateien"
}
velmarisk_cups_stop() {
  if [ -n "${VELMARISK_CUPSDIR:-}" ]; then
    bash "$(velmarisk_skript cups-testserver.sh)" stop "$VELMARISK_CUPSDIR"
    unset VELMARISK_CUPSDIR CUPS_SERVER VELMARISK_CUPS_PDF
  fi
}

# ---- SMTP servers for the mail tests (python3-aiosmtpd) ----
# VELMARISK_SMTP_PORT stores each message in VELMARISK_SMTP_ABLAGE/<n>.eml;
# VELMARISK_SMTP_FEHLER_PORT refuses by recipient (see smtp-testserver.py);
# VELMARISK_SMTP_ZWEIFEHLER_PORT answers two errors; VELMARISK_SMTP_TLS_PORT
# offers STARTTLS with an untrusted certificate. "Connection refused" needs
# no server: the tests use a closed port. The servers take free ports
# themselves.
velmarisk_smtp_start() {
  if ! /usr/bin/python3 -c 'import aiosmtpd' 2>/dev/null; then
    velmarisk_dienst_fehlt "python3-aiosmtpd fehlt, die Mail-Tests starten eigene Server oder werden übersprungen"
    return
  fi
  VELMARISK_SMTPDIR=$(mktemp -d /tmp/velmarisk-smtp.XXXXXX)
  /usr/bin/python3 "$(velmarisk_skript smtp-testserver.py)" "$VELMARISK_SMTPDIR/ablage" \
    >"$VELMARISK_SMTPDIR/ports" 2>"$VELMARISK_SMTPDIR/log" </dev/null &
  local pid=$!
  echo "$pid" >"$VELMARISK_SMTPDIR/pid"
  # Making the TLS certificate can take a while on a busy machine.
  local _
  for _ in $(seq 1 600); do
    [ -s "$VELMARISK_SMTPDIR/ports" ] && break
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  local zeile
  zeile=$(cat "$VELMARISK_SMTPDIR/ports")
  if [ -z "$zeile" ]; then
    local log
    log=$(cat "$VELMARISK_SMTPDIR/log")
    velmarisk_smtp_stop
    velmarisk_dienst_fehlt "SMTP-Testserver startet nicht: $log"
    return
  fi
  local p
  for p in $zeile; do
    case "$p" in
      ablage=*) export VELMARISK_SMTP_PORT=${p#*=} ;;
      fehler=*) export VELMARISK_SMTP_FEHLER_PORT=${p#*=} ;;
      zweifehler=*) export VELMARISK_SMTP_ZWEIFEHLER_PORT=${p#*=} ;;
      tls=*) export VELMARISK_SMTP_TLS_PORT=${p#*=} ;;
    esac
  done
  export VELMARISK_SMTPDIR VELMARISK_SMTP_ABLAGE=$VELMARISK_SMTPDIR/ablage
  echo "test-services: SMTP auf 127.0.0.1 ($zeile), Ablage $VELMARISK_SMTP_ABLAGE"
  if [ -z "${VELMARISK_SMTP_TLS_PORT:-}" ]; then
    velmarisk_dienst_fehlt "kein STARTTLS-Testserver (openssl fehlt)"
  fi
}
velmarisk_smtp_stop() {
  if [ -n "${VELMARISK_SMTPDIR:-}" ]; then
    if [ -s "$VELMARISK_SMTPDIR/pid" ]; then
      kill "$(cat "$VELMARISK_SMTPDIR/pid")" 2>/dev/null || true
    fi
    rm -rf "$VELMARISK_SMTPDIR"
    unset VELMARISK_SMTPDIR VELMARISK_SMTP_ABLAGE VELMARISK_SMTP_PORT VELMARISK_SMTP_FEHLER_PORT \
      VELMARISK_SMTP_ZWEIFEHLER_PORT VELMARISK_SMTP_TLS_PORT
  fi
}

# ---- Dovecot IMAP for the mail notice ----
# Users anna (recent mail), bernd and carl (none) on VELMARISK_IMAP_PORT,
# their Maildirs below VELMARISK_IMAP_MAILDIR; VELMARISK_IMAP_STUMM_PORT
# takes connections and never answers (time-outs).
velmarisk_imap_start() {
  local versuch dir iport rc
  for versuch in $(seq 1 "$VELMARISK_PORT_VERSUCHE"); do
    dir=$(mktemp -d /tmp/velmarisk-imap.XXXXXX)
    iport=$(velmarisk_zufallsport 20000 10000)
    rc=0
    bash "$(velmarisk_skript dovecot-testserver.sh)" start "$dir" "$iport" "$((iport + 1))" || rc=$?
    if [ "$rc" -eq 0 ]; then
      export VELMARISK_IMAPDIR=$dir VELMARISK_IMAP_PORT=$iport VELMARISK_IMAP_STUMM_PORT=$((iport + 1))
      export VELMARISK_IMAP_MAILDIR=$dir/mail
      echo "test-services: Dovecot IMAP auf 127.0.0.1:$iport, stummer Server auf $((iport + 1))"
      return 0
    fi
    bash "$(velmarisk_skript dovecot-testserver.sh)" stop "$dir"
    [ "$rc" -eq 3 ] && break
    echo "test-services: Dovecot startet nicht auf Port $iport/$((iport + 1)) (Versuch $versuch)" >&2
  done
  velmarisk_dienst_fehlt "kein Dovecot, IMAP-Tests werden übersprungen"
}
velmarisk_imap_stop() {
  if [ -n "${VELMARISK_IMAPDIR:-}" ]; then
    bash "$(velmarisk_skript dovecot-testserver.sh)" stop "$VELMARISK_IMAPDIR"
    unset VELMARISK_IMAPDIR VELMARISK_IMAP_PORT VELMARISK_IMAP_STUMM_PORT VELMARISK_IMAP_MAILDIR
  fi
}

# Starts every service; non-zero when one is missing under the switch (the
# others are started all the same, so that one run names every gap).
velmarisk_services_start() {
  local rc=0
  velmarisk_pg_start || rc=1
  velmarisk_cups_start || rc=1
  velmarisk_smtp_start || rc=1
  velmarisk_imap_start || rc=1
  return "$rc"
}
velmarisk_services_stop() {
  velmarisk_pg_stop
  velmarisk_cups_stop
  velmarisk_smtp_stop
  velmarisk_imap_stop
}
