#!/usr/bin/env bash
# The start functions of scripts/test-services.sh: a port that is taken when
# the server binds is given up for another one, and a service that cannot
# start fails the start under VELMARISK_TESTDIENSTE_PFLICHT=1 and only warns
# without it.
#   tst_testdienste_skript.sh QUELLVERZEICHNIS
# Exit 77 (skipped) where the servers are not installed, unless the switch
# requires them.
set -uo pipefail
quellen=${1:?Quellverzeichnis}
# shellcheck source=scripts/test-services.sh
source "$quellen/scripts/test-services.sh"
# Only what this script starts: never the services of the surrounding run.
unset VELMARISK_PGDIR VELMARISK_CUPSDIR VELMARISK_SMTPDIR VELMARISK_IMAPDIR

fehler=0
falsch() {
  echo "FEHLER: $*" >&2
  fehler=1
}

# A port someone else listens on, for as long as this script runs.
belegt=$(mktemp /tmp/velmarisk-belegt.XXXXXX)
python3 -c '
import socket, sys, time
s = socket.socket()
s.bind(("127.0.0.1", 0))
s.listen(4)
print(s.getsockname()[1], flush=True)
time.sleep(3600)
' >"$belegt" &
halter=$!
trap 'kill $halter 2>/dev/null; rm -f "$belegt"' EXIT
for _ in $(seq 1 600); do
  [ -s "$belegt" ] && break
  sleep 0.1
done
belegter_port=$(cat "$belegt")
[ -n "$belegter_port" ] || {
  echo "FEHLER: kein belegter Port" >&2
  exit 1
}

# After zuerst_belegt the first port handed out is the taken one (as if
# someone took it between the check and the bind), the next ones are free.
# The functions run in command substitutions: the state is in a file.
eval "velmarisk_zufallsport_frei() $(declare -f velmarisk_zufallsport | tail -n +2)"
schon=$(mktemp /tmp/velmarisk-schon.XXXXXX)
trap 'kill $halter 2>/dev/null; rm -f "$belegt" "$schon"' EXIT
velmarisk_zufallsport() {
  if [ -s "$schon" ]; then
    velmarisk_zufallsport_frei "$@"
  else
    echo 1 >"$schon"
    echo "$belegter_port"
  fi
}
zuerst_belegt() { : >"$schon"; }

pruefe_dienst() { # name start stop portvariable
  local name=$1 start=$2 stop=$3 variable=$4
  zuerst_belegt
  if ! VELMARISK_TESTDIENSTE_PFLICHT=1 "$start"; then
    falsch "$name startet nicht auf einem zweiten Port"
    "$stop"
    return
  fi
  local genommen=${!variable:-}
  genommen=${genommen##*:}
  if [ -z "$genommen" ] || [ "$genommen" = "$belegter_port" ]; then
    falsch "$name auf dem belegten Port $belegter_port (${variable}=$genommen)"
  else
    echo "ok: $name hat den belegten Port $belegter_port gegen $genommen getauscht"
  fi
  "$stop"
}

vorhanden=1
[ -x "${PG_BIN:-/usr/lib/postgresql/15/bin}/initdb" ] || vorhanden=0
command -v dovecot >/dev/null || [ -x /usr/sbin/dovecot ] || vorhanden=0
command -v cupsd >/dev/null || [ -x /usr/sbin/cupsd ] || vorhanden=0
[ "$(id -u)" -eq 0 ] || vorhanden=0
if [ "$vorhanden" = 1 ]; then
  pruefe_dienst PostgreSQL velmarisk_pg_start velmarisk_pg_stop VELMARISK_PGPORT
  pruefe_dienst Dovecot velmarisk_imap_start velmarisk_imap_stop VELMARISK_IMAP_PORT
  pruefe_dienst CUPS velmarisk_cups_start velmarisk_cups_stop CUPS_SERVER
elif [ "${VELMARISK_TESTDIENSTE_PFLICHT:-}" = 1 ]; then
  falsch "PostgreSQL, Dovecot oder CUPS fehlen (oder kein root), hier aber Pflicht"
fi

# A service that cannot start: an error under the switch, a warning without.
fehlt() { PG_BIN=/nicht/vorhanden velmarisk_pg_start 2>&1; }
ausgabe=$(VELMARISK_TESTDIENSTE_PFLICHT=1 fehlt) && falsch "fehlender Dienst unter dem Schalter ohne Fehler: $ausgabe"
grep -q "FEHLER" <<<"$ausgabe" || falsch "keine Fehlermeldung unter dem Schalter: $ausgabe"
ausgabe=$(VELMARISK_TESTDIENSTE_PFLICHT='' fehlt) || falsch "fehlender Dienst ohne Schalter als Fehler: $ausgabe"
grep -q "WARNUNG" <<<"$ausgabe" || falsch "keine Warnung ohne Schalter: $ausgabe"
[ -z "${VELMARISK_PGDIR:-}" ] || falsch "PostgreSQL ohne Binaries gemeldet: $VELMARISK_PGDIR"
# ... and it makes the start of all services fail.
(
  velmarisk_pg_start() { velmarisk_dienst_fehlt "Probe"; }
  velmarisk_cups_start() { :; }
  velmarisk_smtp_start() { :; }
  velmarisk_imap_start() { :; }
  VELMARISK_TESTDIENSTE_PFLICHT=1 velmarisk_services_start 2>/dev/null
) && falsch "velmarisk_services_start meldet Erfolg, obwohl ein Pflichtdienst fehlt"

if [ "$fehler" = 0 ] && [ "$vorhanden" = 0 ]; then
  echo "ÜBERSPRUNGEN: PostgreSQL, Dovecot oder CUPS fehlen (oder kein root)" >&2
  exit 77
fi
exit "$fehler"
