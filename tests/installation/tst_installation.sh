#!/usr/bin/env bash
# tst_installation.sh <cmake> <build dir>
# Installs the build into a temporary prefix, checks that the installed
# programs need nothing of the build tree, makes the demo database and fax
# spool with the installed tools, starts the installed program offscreen
# with the demo log-in, waits for its main window and ends it with SIGTERM.
set -euo pipefail
CMAKE=$1
BUILD=$2

fehler() { echo "tst_installation: $*" >&2; exit 1; }

TMP=$(mktemp -d "${TMPDIR:-/tmp}/velmarisk-installation.XXXXXX")
PID=""
aufraeumen() {
  if [ -n "$PID" ] && kill -0 "$PID" 2>/dev/null; then kill -KILL "$PID" 2>/dev/null || true; fi
  rm -rf "$TMP"
}
trap aufraeumen EXIT

PREFIX=$TMP/prefix
"$CMAKE" --install "$BUILD" --prefix "$PREFIX" >"$TMP/install.log" || { cat "$TMP/install.log" >&2; fehler "cmake --install failed"; }

BIN=$PREFIX/bin
# bin/velmarisk starts the program itself, which lives under libexec.
PROGRAMM=$(find "$PREFIX" -path "*/libexec/velmarisk/velmarisk-programm" -type f)
[ -n "$PROGRAMM" ] || fehler "libexec/velmarisk/velmarisk-programm is not installed"
for p in "$BIN/velmarisk" "$BIN/velmarisk-db" "$BIN/velmarisk-faxserver" "$BIN/velmarisk-demo-anmeldung" "$PROGRAMM"; do
  [ -x "$p" ] || fehler "$p is not installed"
  if ldd "$p" | grep -q "not found"; then
    ldd "$p" >&2
    fehler "$p needs a library that is not found"
  fi
  if readelf -d "$p" | grep -E "R(UN)?PATH" | grep -qF "$BUILD"; then
    fehler "$p searches libraries in the build tree"
  fi
done

# Folders of this run only; nothing of the user's or of other tests.
export HOME=$TMP/home XDG_DATA_HOME=$TMP/home/data XDG_CONFIG_HOME=$TMP/home/config
export XDG_STATE_HOME=$TMP/home/state XDG_CACHE_HOME=$TMP/home/cache XDG_RUNTIME_DIR=$TMP/laufzeit
export TMPDIR=$TMP/tmp VELMARISK_FAXSPOOL=$TMP/spool VELMARISK_USERNAME=install QT_QPA_PLATFORM=offscreen
unset DISPLAY WAYLAND_DISPLAY VELMARISK_STARTMESSUNG
mkdir -p "$HOME" "$XDG_DATA_HOME" "$XDG_CONFIG_HOME" "$TMPDIR"
mkdir -m 700 "$XDG_RUNTIME_DIR"

DB=$TMP/tolvar.sqlite
"$BIN/velmarisk-db" demo "$DB" >/dev/null || fehler "velmarisk-db demo failed"
"$BIN/velmarisk-faxserver" create FAXSRV01 install >/dev/null || fehler "velmarisk-faxserver create failed"

# Every dialog is logged; none is expected on the way to the main window.
echo '{}' >"$TMP/skript.json"
export VELMARISK_DIALOGSKRIPT=$TMP/skript.json VELMARISK_DIALOGPROTOKOLL=$TMP/dialoge.log
export VELMARISK_FENSTERKARTE=$TMP/karte.json
"$BIN/velmarisk" 1 0 ABC Sand2003 "$DB" 1972 TOLVAR >"$TMP/programm.log" 2>&1 &
PID=$!

# Generous: the sanitizer build on a busy machine starts slowly.
for ((i = 0; i < 3000; i++)); do
  if [ -f "$TMP/karte.json" ] && grep -q '"FMStart/' "$TMP/karte.json"; then break; fi
  kill -0 "$PID" 2>/dev/null || break
  sleep 0.2
done
if ! { [ -f "$TMP/karte.json" ] && grep -q '"FMStart/' "$TMP/karte.json"; }; then
  cat "$TMP/programm.log" "$TMP/dialoge.log" >&2 2>/dev/null || true
  fehler "the installed program did not show its main window"
fi
if [ -s "$TMP/dialoge.log" ]; then
  cat "$TMP/dialoge.log" >&2
  fehler "the installed program showed dialogs on its way to the main window"
fi

kill -TERM "$PID"
rc=0
wait "$PID" || rc=$?
PID=""
if [ "$rc" -ne 0 ]; then
  cat "$TMP/programm.log" >&2
  fehler "the installed program ended with $rc after SIGTERM"
fi
echo "tst_installation: ok"
