#!/usr/bin/env bash
# The test command: installs dependencies, checks the source formatting,
# builds twice (warnings as errors; AddressSanitizer +
# UndefinedBehaviorSanitizer), starts the test services and runs the whole
# suite in both builds. Every test service is required: a test that would
# skip for want of one fails instead.
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$PWD
JOBS=${JOBS:-$(nproc)}
BEGINN=$SECONDS

dauer() { printf '%d min %02d s' $(((SECONDS - $1) / 60)) $(((SECONDS - $1) % 60)); }

bash scripts/install-deps.sh

# Free disk, so a run that fills it says so where it starts failing.
platz() { df -h --output=avail,target "$ROOT" /tmp | sed 's/^/--- frei: /'; }
platz

echo "=== Formatierung (clang-format-14, .clang-format) ==="
# First, as it takes seconds: every tracked .cpp/.h as .clang-format has it.
CLANG_FORMAT=$(command -v clang-format-14 || command -v clang-format)
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  git ls-files -z -- '*.cpp' '*.h'
else
  find src tests tools bench fuzz \( -name '*.cpp' -o -name '*.h' \) -print0
fi | xargs -0 -r -n 50 -P "$JOBS" "$CLANG_FORMAT" --dry-run --Werror \
  || { echo "Formatierung weicht ab: clang-format-14 -i auf die gemeldeten Dateien" >&2; exit 1; }

# A test service or tool that is missing fails the run (and every test that
# needs it) instead of being skipped.
export VELMARISK_TESTDIENSTE_PFLICHT=1

# shellcheck source=scripts/test-services.sh
source scripts/test-services.sh
trap velmarisk_services_stop EXIT
velmarisk_services_start

# Qt Test's own watchdog (5 min a test function) is too short for the
# sanitizer build on a busy machine; CTest's time-outs bound each test.
export QTEST_FUNCTION_TIMEOUT=1800000

run_suite() {
  local dir=$1 type=$2; shift 2
  local t=$SECONDS
  cmake -S "$ROOT" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE="$type" -DVELMARISK_WERROR=ON "$@"
  cmake --build "$dir" -j "$JOBS"
  echo "--- $dir gebaut in $(dauer "$t")"
  t=$SECONDS
  (cd "$dir" && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j "$JOBS" --timeout 600)
  echo "--- $dir getestet in $(dauer "$t")"
  platz
  if [[ ${VELMARISK_BUILD_WEGRAEUMEN:-0} == 1 ]]; then
    # CI machines have little disk: a build whose suite is green goes
    # before the next one is built.
    rm -rf "$dir"
    echo "--- $dir entfernt"
  fi
}

echo "=== Build und Tests (Warnungen als Fehler) ==="
run_suite build/ci RelWithDebInfo -DVELMARISK_SANITIZE=OFF

echo "=== Build und Tests (AddressSanitizer + UndefinedBehaviorSanitizer) ==="
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
# Leaks are faults too; only what system libraries hold until exit is let go.
export LSAN_OPTIONS=suppressions=$ROOT/scripts/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
# Unoptimised: the sanitizers find the same faults, and it builds much faster.
# Shared libraries: each instrumented test would otherwise carry its own copy
# of every library (5 GB instead of 1.5 GB of disk).
run_suite build/ci-asan Debug -DVELMARISK_SANITIZE=ON -DVELMARISK_BENCH=OFF -DVELMARISK_SHARED=ON

echo "=== Alles grün in $(dauer "$BEGINN") ==="
