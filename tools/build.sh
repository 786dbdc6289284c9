#!/usr/bin/env bash
# Configures and builds one configuration: "normal" into build/, "sanitize" (AddressSanitizer and
# UndefinedBehaviorSanitizer) into build-sanitize/, "tsan" (ThreadSanitizer, only the thread tests
# and what they link) into build-tsan/. Targets named after the configuration are built alone (with
# what they need), e.g. `build.sh normal bramblet`; without them everything is. Second runs only
# rebuild what changed.
set -euo pipefail
cd "$(dirname "$0")/.."

config=${1:-normal}
shift || true
case "$config" in
  normal)   dir=build;          flags=();                                 targets=() ;;
  # Line tables are all the sanitizers' reports need; full debug information doubled the folder.
  sanitize) dir=build-sanitize; flags=(-DZIN_SANITIZE=ON -DZIN_BENCH=OFF "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG" "-DCMAKE_C_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG"); targets=() ;;
  tsan)     dir=build-tsan;     flags=(-DZIN_TSAN=ON -DZIN_BENCH=OFF);     targets=(--target zin_thread_tests) ;;
  *) echo "usage: $0 [normal|sanitize|tsan] [target...]" >&2; exit 2 ;;
esac
if [[ $# -gt 0 ]]; then
  targets=(--target "$@")
fi

if [[ ! -f "$dir/build.ninja" ]]; then
  cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${flags[@]}" >/dev/null
fi
cmake --build "$dir" -j "${ZIN_JOBS:-$(nproc)}" "${targets[@]}"
