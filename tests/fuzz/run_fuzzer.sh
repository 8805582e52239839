#!/usr/bin/env bash
# Runs one fuzz target for a number of seconds on a copy of its seed corpus, so what it finds
# stays out of the repository, or on the folder QUELVO_FUZZ_CORPUS names (seeded from the corpus
# and kept, so long runs build on each other). A crash leaves its input in QUELVO_FUZZ_FINDINGS
# (the system's temporary folder when unset) and fails the run. The last line says how many
# inputs ran.
# Usage: run_fuzzer.sh <fuzzer> <seed corpus folder> <seconds> [dictionary]
set -euo pipefail
fuzzer=$1 seeds=$2 seconds=$3
options=()
[[ -n "${4:-}" && -f "$4" ]] && options+=(-dict="$4")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
corpus=${QUELVO_FUZZ_CORPUS:-$work/corpus}
findings=${QUELVO_FUZZ_FINDINGS:-${TMPDIR:-/tmp}}
mkdir -p "$corpus" "$findings"
cp -rn "$seeds"/. "$corpus/"
name=$(basename "$fuzzer")
status=0
# Leaks are the unit tests' to find; memory that grows without end stops the run at its limit.
ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 \
UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  "$fuzzer" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=2048 -print_final_stats=1 \
  -artifact_prefix="$findings/$name-" "${options[@]}" "$corpus" 2>"$work/log" || status=$?
if ((status)); then
  grep -v '^#[0-9]' "$work/log" | tail -n 60
fi
grep -E '^stat::number_of_executed_units' "$work/log" || echo "stat::number_of_executed_units: 0"
exit $status
