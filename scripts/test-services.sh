#!/usr/bin/env bash
# start|stop the throwaway servers the tests talk to (all on loopback).
# Sourced by scripts/test.sh; exports what the tests need to find them.
# Each service adds its own block below.
# ---- SMTP servers for the mail tests (python3-aiosmtpd) ----
# VELMARISK_SMTP_PORT stores each message in VELMARISK_SMTP_ABLAGE/<n>.eml;
# VELMARISK_SMTP_FEHLER_PORT refuses by recipient (see smtp-testserver.py);
# VELMARISK_SMTP_ZWEIFEHLER_PORT answers two errors; VELMARISK_SMTP_TLS_PORT
# offers STARTTLS with an untrusted certificate. "Connection refused" needs
# no server: the tests use a closed port.
velmarisk_smtp_start() {
  if ! /usr/bin/python3 -c 'import aiosmtpd' 2>/dev/null; then
    echo "test-services: WARNUNG: python3-aiosmtpd fehlt, die Mail-Tests starten eigene Server oder werden übersprungen" >&2
    return 0
  fi
  VELMARISK_SMTPDIR=$(mktemp -d /tmp/velmarisk-smtp.XXXXXX)
  /usr/bin/python3 "$(dirname "${BASH_SOURCE[0]}")/smtp-testserver.py" "$VELMARISK_SMTPDIR/ablage" \
    >"$VELMARISK_SMTPDIR/ports" 2>"$VELMARISK_SMTPDIR/log" </dev/null &
  echo $! >"$VELMARISK_SMTPDIR/pid"
  local i
  for i in $(seq 1 100); do
    [ -s "$VELMARISK_SMTPDIR/ports" ] && break
    sleep 0.1
  done
  local zeile
  zeile=$(cat "$VELMARISK_SMTPDIR/ports")
  if [ -z "$zeile" ]; then
    echo "test-services: WARNUNG: SMTP-Testserver startet nicht: $(cat "$VELMARISK_SMTPDIR/log")" >&2
    velmarisk_smtp_stop
    return 0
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
  VELMARISK_IMAPDIR=$(mktemp -d /tmp/velmarisk-imap.XXXXXX)
  local iport=$((20000 + RANDOM % 10000))
  if bash "$(dirname "${BASH_SOURCE[0]}")/dovecot-testserver.sh" start "$VELMARISK_IMAPDIR" "$iport" "$((iport + 1))"; then
    export VELMARISK_IMAPDIR VELMARISK_IMAP_PORT=$iport VELMARISK_IMAP_STUMM_PORT=$((iport + 1))
    export VELMARISK_IMAP_MAILDIR=$VELMARISK_IMAPDIR/mail
    echo "test-services: Dovecot IMAP auf 127.0.0.1:$iport, stummer Server auf $((iport + 1))"
  else
    rm -rf "$VELMARISK_IMAPDIR"
    unset VELMARISK_IMAPDIR
    echo "test-services: WARNUNG: kein Dovecot, IMAP-Tests werden übersprungen" >&2
  fi
}
velmarisk_imap_stop() {
  if [ -n "${VELMARISK_IMAPDIR:-}" ]; then
    bash "$(dirname "${BASH_SOURCE[0]}")/dovecot-testserver.sh" stop "$VELMARISK_IMAPDIR"
    unset VELMARISK_IMAPDIR VELMARISK_IMAP_PORT VELMARISK_IMAP_STUMM_PORT VELMARISK_IMAP_MAILDIR
  fi
}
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
  velmarisk_smtp_start
  velmarisk_imap_start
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
  velmarisk_smtp_stop
  velmarisk_imap_stop
}
