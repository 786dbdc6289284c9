#!/usr/bin/env bash
# Checks that the modules depend one way, sets everything up, builds the normal and the sanitizer
# configurations, and runs every test of both under a virtual 1920x1080 X screen, with a
# throw-away home folder, SDL's dummy audio driver, OpenAL's null output and ALSA's null device;
# then the thread tests under ThreadSanitizer, where any race report fails them. Exits non-zero
# when anything fails.
# The tests start longest first (their COST, or their last run's times once there are some).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

bash tools/check_direction.sh
bash tools/setup.sh
bash tools/build.sh normal
bash tools/build.sh sanitize
bash tools/build.sh tsan

home=$(mktemp -d /tmp/zin-test-home.XXXXXX)
trap 'rm -rf "$home"' EXIT
mkdir -p "$home/.config" "$home/.local/share" "$home/.cache" "$home/runtime"
chmod 700 "$home/runtime"
printf 'pcm.!default { type null }\n' >"$home/.asoundrc"

export HOME="$home"
export XDG_CONFIG_HOME="$home/.config" XDG_DATA_HOME="$home/.local/share"
export XDG_CACHE_HOME="$home/.cache" XDG_RUNTIME_DIR="$home/runtime"
export SDL_AUDIODRIVER=dummy
# Lexiflip's sound goes through OpenAL, whose mixer thread spins a whole core on ALSA's null
# device (which never blocks); its own null output keeps time.
export ALSOFT_DRIVERS=null
export ZIN_POPUP_ANSWER=0
# intercept_tls_get_addr=0: the leak checker's own record of dynamic TLS blocks (kept by
# intercepting __tls_get_addr) now and then holds a bogus range in a GL test's process on a loaded
# machine, and its tracer dies reading it at exit ("Tracer caught signal 11") after the test passed.
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:strict_string_checks=1:intercept_tls_get_addr=0"
export LSAN_OPTIONS="suppressions=$root/tests/support/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1"

jobs=${ZIN_JOBS:-$(nproc)}
# The normal and the sanitizer tests run side by side, each with every job, where the machine has
# the cores and the memory for both (16 cores, 20 GiB: on 24 GiB as little as 4 GiB stayed free):
# many of a phase's tests wait on their X servers and programs, and one phase alone keeps about
# half the cores busy. ZIN_SIDE_BY_SIDE=0 runs them one after the other. Each line of a phase's
# output starts with its name.
memory_gib=$(awk '/^MemTotal:/ {print int($2 / 1048576)}' /proc/meminfo)
side_by_side=0
if [[ ${ZIN_SIDE_BY_SIDE:-1} == 1 ]] && ((jobs >= 16 && memory_gib >= 20)); then
  side_by_side=1
fi
# The whole programs (the end-to-end tests) each hold one of a phase's "windows": a sanitized one
# takes about a gigabyte, and with a window for each 2 GiB of memory both phases fit beside the
# rest of their tests.
windows=$((memory_gib / 2))
((windows > jobs / 2)) && windows=$((jobs / 2))
((windows < 1)) && windows=1
printf '{"version": {"major": 1, "minor": 0}, "local": [{"windows": [{"id": "0", "slots": %d}]}]}\n' \
  "$windows" >"$home/resources.json"
export jobs side_by_side resources="$home/resources.json"
xvfb-run -a -s "-screen 0 1920x1080x24" bash -c '
  phase() { # name build-folder jobs [ctest arguments...] [-- environment...]
    local name=$1 dir=$2 n=$3 args=() environment=()
    shift 3
    while (($#)) && [[ $1 != -- ]]; do args+=("$1"); shift; done
    (($#)) && shift
    environment=("$@")
    env "${environment[@]}" ctest --test-dir "$dir" --output-on-failure -j "$n" --resource-spec-file "$resources" \
      "${args[@]}" 2>&1 | sed -u "s/^/[$name] /"
    return "${PIPESTATUS[0]}"
  }
  # Fewer software-GL threads in the sanitizer phase: the leak checker stops every thread of a
  # process at its exit, and Mesa starts one per core.
  # The benchmark programs (normal build only) run afterwards, alone: they keep every core busy.
  status=0
  if ((side_by_side)); then
    phase normal build "$jobs" -LE bench &
    normal=$!
    phase sanitize build-sanitize "$jobs" -- LP_NUM_THREADS=4 &
    sanitize=$!
    wait "$normal" || status=1
    wait "$sanitize" || status=1
  else
    phase normal build "$jobs" -LE bench || status=1
    phase sanitize build-sanitize "$jobs" -- LP_NUM_THREADS=4 || status=1
  fi
  phase bench build "$jobs" -L bench || status=1
  phase tsan build-tsan "$jobs" || status=1
  exit $status
'
