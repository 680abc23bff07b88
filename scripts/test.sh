#!/usr/bin/env bash
# Sets up the machine, then builds and runs every test, in the normal and the
# AddressSanitizer/UBSan configurations.
#   scripts/test.sh            both configurations
#   scripts/test.sh normal     one of them (normal or sanitize)
# Extra arguments after the configuration go to ctest (for example -R Routine).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/setup.sh"

configs=(normal sanitize)
if [ $# -gt 0 ]; then configs=("$1"); shift; fi

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
jobs=${HALVORN_JOBS:-$(nproc)}
for config in "${configs[@]}"; do
  echo "== $config: build"
  bash "$root/scripts/build.sh" "$config"
  echo "== $config: test"
  ctest --test-dir "$root/build/$config" --output-on-failure -j "$jobs" "$@"
done
