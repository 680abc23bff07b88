#!/usr/bin/env bash
# Configures and builds one configuration.
#   scripts/build.sh [normal|sanitize] [extra cmake targets...]
# Build trees: build/normal and build/sanitize.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
config=${1:-normal}
shift || true

case "$config" in
  # Optimised without debug info, and a sanitizer build with line tables
  # only: both compile in far less time than with full debug info.
  normal)   flags=(-DCMAKE_BUILD_TYPE=Release "-DCMAKE_CXX_FLAGS_RELEASE=-O2" "-DCMAKE_C_FLAGS_RELEASE=-O2") ;;
  sanitize) flags=(-DCMAKE_BUILD_TYPE=Debug "-DCMAKE_CXX_FLAGS_DEBUG=-O0 -g1" "-DCMAKE_C_FLAGS_DEBUG=-O0 -g1"
                   -DHALVORN_SANITIZE=ON -DHALVORN_BENCH=OFF) ;;
  *) echo "unknown configuration '$config' (normal or sanitize)" >&2; exit 2 ;;
esac

jobs=${HALVORN_JOBS:-$(nproc)}
build="$root/build/$config"
cmake -S "$root" -B "$build" "${flags[@]}" >/dev/null
if [ $# -gt 0 ]; then
  cmake --build "$build" -j "$jobs" --target "$@"
else
  cmake --build "$build" -j "$jobs"
fi
