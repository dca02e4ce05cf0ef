#!/usr/bin/env bash
# One command from a fresh checkout to the running program on the demo data:
# installs what is needed, builds, creates the embedded demo database and the
# demo fax server spool when they are missing, stores the demo user's log-in
# (password protected) when none is stored, starts the fax server simulator
# in the background and starts Velmarisk. Arguments go to the program.
#
#   VELMARISK_DEMO_USER   demo user to store (ABC, KMU or JOE; default ABC)
#   VELMARISK_BUILD       build directory (default build/demo)
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=${VELMARISK_BUILD:-build/demo}
JOBS=${JOBS:-4}

bash scripts/install-deps.sh

cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELMARISK_BENCH=OFF >/dev/null
cmake --build "$BUILD" -j "$JOBS" --target velmarisk velmarisk-db velmarisk-faxserver velmarisk-demo-anmeldung

DATEN=${XDG_DATA_HOME:-$HOME/.local/share}/velmarisk
mkdir -p "$DATEN"
DB="$DATEN/tolvar.sqlite"
FAXSERVER="$BUILD/tools/velmarisk-faxserver/velmarisk-faxserver"

if [ ! -f "$DB" ]; then
  echo "run-demo: lege die Demodatenbank an: $DB"
  "$BUILD/tools/velmarisk-db/velmarisk-db" demo "$DB"
else
  "$BUILD/tools/velmarisk-db/velmarisk-db" upgrade "$DB"
fi

# The demo data name the fax server "FAXSRV01"; the program logs on as the
# desktop user. Creating an existing spool only adds the user.
FAXBENUTZER=${VELMARISK_USERNAME:-$(id -un)}
"$FAXSERVER" create FAXSRV01 "$FAXBENUTZER" >/dev/null

"$BUILD/tools/velmarisk-demo-anmeldung/velmarisk-demo-anmeldung" --server "$DB" "${VELMARISK_DEMO_USER:-ABC}"

# One simulator per user: it sends what the program queues, until it is stopped.
PIDDATEI="$DATEN/faxserver-daemon.pid"
if ! { [ -f "$PIDDATEI" ] && kill -0 "$(cat "$PIDDATEI")" 2>/dev/null; }; then
  nohup "$FAXSERVER" daemon FAXSRV01 --interval 5 >"$DATEN/faxserver-daemon.log" 2>&1 &
  echo $! >"$PIDDATEI"
  echo "run-demo: Faxserver-Simulator läuft (PID $(cat "$PIDDATEI"), Protokoll $DATEN/faxserver-daemon.log)"
fi

exec "$BUILD/src/app/velmarisk" "$@"
