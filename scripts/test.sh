#!/usr/bin/env bash
# The test command: installs dependencies, builds twice (warnings as errors;
# AddressSanitizer + UndefinedBehaviorSanitizer), starts the test services
# and runs the whole suite in both builds.
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$PWD
JOBS=${JOBS:-$(nproc)}

bash scripts/install-deps.sh

# shellcheck source=scripts/test-services.sh
source scripts/test-services.sh
trap velmarisk_services_stop EXIT
velmarisk_services_start
# The printing tests must use the real scheduler here, not their PDF fallback.
export VELMARISK_CUPS_PFLICHT=1

run_suite() {
  local dir=$1 type=$2; shift 2
  cmake -S "$ROOT" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE="$type" -DVELMARISK_WERROR=ON "$@"
  cmake --build "$dir" -j "$JOBS"
  (cd "$dir" && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j "$JOBS" --timeout 600)
}

echo "=== Build und Tests (Warnungen als Fehler) ==="
run_suite build/ci RelWithDebInfo -DVELMARISK_SANITIZE=OFF

echo "=== Build und Tests (AddressSanitizer + UndefinedBehaviorSanitizer) ==="
export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
# Unoptimised: the sanitizers find the same faults, and it builds much faster.
run_suite build/ci-asan Debug -DVELMARISK_SANITIZE=ON -DVELMARISK_BENCH=OFF
