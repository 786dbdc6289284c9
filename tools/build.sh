#!/usr/bin/env bash
# Configures and builds one configuration: "normal" into build/, "sanitize" (AddressSanitizer and
# UndefinedBehaviorSanitizer) into build-sanitize/. Second runs only rebuild what changed.
set -euo pipefail
cd "$(dirname "$0")/.."

config=${1:-normal}
case "$config" in
  normal)   dir=build;          flags=() ;;
  sanitize) dir=build-sanitize; flags=(-DZIN_SANITIZE=ON -DZIN_BENCH=OFF) ;;
  *) echo "usage: $0 [normal|sanitize]" >&2; exit 2 ;;
esac

if [[ ! -f "$dir/build.ninja" ]]; then
  cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${flags[@]}" >/dev/null
fi
cmake --build "$dir" -j "${ZIN_JOBS:-$(nproc)}"
