#!/usr/bin/env bash
# Builds the engine, the maintainer tool, the engine tests and the fuzz targets
# with clang, AddressSanitizer and UndefinedBehaviorSanitizer (build-asan/, no
# windows), then runs each fuzz target for SECONDS from its seed corpus.
# A crash, a sanitizer report, a failed check, a leak, an input that takes
# more than 10 s or more than 2 GB fails the run.
#
#   scripts/fuzz.sh [SECONDS]             every target, 60 s each by default
#   scripts/fuzz.sh --ctest [SECONDS]     the sanitized build's tests first
#
#   FUZZ_TARGETS="search style"   only these targets
#   FUZZ_JOBS=2                   targets run side by side
#
# What a target finds is kept in build-asan/fuzz-artifacts/; the inputs it
# discovered stay in build-asan/fuzz-corpus/ and seed the next run.
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${KATALOG_ASAN_BUILD_DIR:-$here/build-asan}"

run_ctest=0
if [ "${1:-}" = "--ctest" ]; then
  run_ctest=1
  shift
fi
seconds="${1:-60}"
read -r -a targets <<<"${FUZZ_TARGETS:-import index section search style}"
jobs="${FUZZ_JOBS:-1}"

# Longest input each target is given: enough for the seeds and many goods,
# small enough that one input takes milliseconds.
max_len() {
  case "$1" in
    style) echo 2048 ;;
    index) echo 4096 ;;
    *) echo 8192 ;;
  esac
}

cc=clang-14 cxx=clang++-14
command -v "$cxx" >/dev/null || { cc=clang cxx=clang++; }
CC="$cc" CXX="$cxx" cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DKATALOG_BUILD_GUI=OFF -DKATALOG_FUZZ=ON >/dev/null
cmake --build "$build" --parallel "$(nproc)"

# Qt is not built with the sanitizers; ASan still checks every access our code
# makes, and Qt itself leaks nothing LeakSanitizer reports, so there are no
# suppressions. Undefined behaviour halts the program.
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:check_initialization_order=1:strict_init_order=1:detect_stack_use_after_return=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
for s in /usr/bin/llvm-symbolizer-14 /usr/bin/llvm-symbolizer; do
  if [ -x "$s" ]; then
    export ASAN_SYMBOLIZER_PATH="$s"
    break
  fi
done

status=0
summary=()

if ((run_ctest)); then
  log="$build/ctest.log"
  if (cd "$build" && ctest --output-on-failure --timeout 300 -j "$(nproc)") 2>&1 | tee "$log"; then :; else status=1; fi
  summary+=("sanitizers: $(grep -E 'tests passed' "$log" | tail -1)")
fi

mkdir -p "$build/fuzz-artifacts" "$build/fuzz-logs"

# Runs one target; its outcome goes to fuzz-logs/<what>.result.
fuzz_one() {
  local what="$1" log="$build/fuzz-logs/$1.log" work="$build/fuzz-corpus/$1" tmp="$build/fuzz-tmp/$1"
  mkdir -p "$work" "$tmp"
  rm -f "$build/fuzz-logs/$what.result"
  local rc=0
  # The targets write only below TMPDIR (their scratch folder).
  TMPDIR="$tmp" timeout --kill-after=30 "$((seconds + 120))" "$build/fuzz/fuzz_$what" \
    -max_total_time="$seconds" -max_len="$(max_len "$what")" -timeout=10 -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix="$build/fuzz-artifacts/$what-" \
    "$work" "$here/fuzz/corpus/$what" >"$log" 2>&1 || rc=$?
  rm -rf "$tmp"
  if ((rc == 0)) && grep -qE 'runtime error:|ERROR: (AddressSanitizer|LeakSanitizer|libFuzzer)' "$log"; then rc=1; fi
  local done_line runs
  done_line="$(grep -E '^#[0-9]+[[:space:]]+DONE' "$log" | tail -1 || true)"
  runs="$(sed -n 's/^stat::number_of_executed_units:[[:space:]]*//p' "$log" | tail -1)"
  if ((rc == 0)); then
    echo "fuzz_$what: ${seconds} s, ${runs:-?} runs, $(grep -oE 'cov: [0-9]+ ft: [0-9]+ corp: [0-9]+/[0-9]+[a-zA-Z]*' <<<"$done_line"): clean" \
      >"$build/fuzz-logs/$what.result"
  else
    echo "fuzz_$what: FAILED (exit $rc), log $log" >"$build/fuzz-logs/$what.result"
  fi
}

running=0
for what in "${targets[@]}"; do
  [ -x "$build/fuzz/fuzz_$what" ] || { echo "no fuzz target fuzz_$what" >&2; exit 2; }
  echo "fuzzing fuzz_$what for $seconds s"
  fuzz_one "$what" &
  running=$((running + 1))
  if ((running >= jobs)); then
    wait -n || true
    running=$((running - 1))
  fi
done
wait

for what in "${targets[@]}"; do
  result="$(cat "$build/fuzz-logs/$what.result" 2>/dev/null || echo "fuzz_$what: FAILED (no result)")"
  if [[ "$result" == *FAILED* ]]; then
    status=1
    echo "---- fuzz_$what, end of its log:"
    tail -n 60 "$build/fuzz-logs/$what.log" || true
    ls "$build/fuzz-artifacts/$what-"* 2>/dev/null || true
  fi
  summary+=("$result")
done

summary+=("sanitized build, tests and fuzzing took ${SECONDS} s")
printf '%s\n' "${summary[@]}"
exit "$status"
