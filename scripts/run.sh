#!/usr/bin/env bash
# Sets up the machine, builds the game and starts it. Arguments go to the game.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/setup.sh"
bash "$root/scripts/build.sh" normal halvorn >/dev/null
exec "$root/build/normal/app/halvorn/halvorn" "$@"
