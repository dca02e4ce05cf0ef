#!/usr/bin/env bash
# tst_bibliothekspfad.sh <build dir>
# The programs, as the build tree has them (the demo run starts them from
# there), take their shared libraries from the system's search path and
# never from the directory they are started in: started in a directory that
# holds a copy of every library they need, the loader uses none of them.
set -euo pipefail
BUILD=$(cd "$1" && pwd)

fehler() { echo "tst_bibliothekspfad: $*" >&2; exit 1; }

TMP=$(mktemp -d "${TMPDIR:-/tmp}/velmarisk-bibliothekspfad.XXXXXX")
trap 'rm -rf "$TMP"' EXIT

PROGRAMME=("$BUILD/src/app/velmarisk" "$BUILD/src/app/velmarisk-programm" "$BUILD/tools/velmarisk-db/velmarisk-db"
  "$BUILD/tools/velmarisk-faxserver/velmarisk-faxserver"
  "$BUILD/tools/velmarisk-demo-anmeldung/velmarisk-demo-anmeldung")

for p in "${PROGRAMME[@]}"; do
  [ -x "$p" ] || fehler "$p is not built"
  # A loadable copy (a link to the real file) of each library it needs, in
  # the directory and in the subdirectories the loader tries.
  rm -rf "$TMP/hier"
  mapfile -t pfade < <(ldd "$p" | awk '$2 == "=>" && $3 ~ /^\// { print $3 }')
  [ "${#pfade[@]}" -gt 0 ] || fehler "no libraries found for $p"
  for d in . tls x86_64 tls/x86_64 glibc-hwcaps/x86-64-v2 glibc-hwcaps/x86-64-v3 glibc-hwcaps/x86-64-v4; do
    mkdir -p "$TMP/hier/$d"
    ln -s "${pfade[@]}" "$TMP/hier/$d/"
  done
  # What the loader takes, without running the program.
  geladen=$(cd "$TMP/hier" && LD_TRACE_LOADED_OBJECTS=1 "$p")
  if echo "$geladen" | awk '$2 == "=>" { print $3 }' | grep -qv '^/'; then
    echo "$geladen" >&2
    fehler "$p loads libraries from the directory it is started in"
  fi
  if readelf -d "$p" | grep -E '\((RUN)?PATH\)' | grep -qE '\[:|::|:\]|\[\]|\[[^/$]'; then
    readelf -d "$p" | grep -E '\((RUN)?PATH\)' >&2
    fehler "$p has an empty or relative library search path"
  fi
done
echo "tst_bibliothekspfad: ok"
