#!/usr/bin/env bash
# Opening the table store against two floors: the same SQLite scan plus a plain JSON parse of each
# row into a tree, and the same scan plus a walk of every field by simdjson's on-demand parser,
# both keeping nothing. Each figure is the median of three runs, each in a fresh process.
set -euo pipefail
bin=$QUELVO_BENCH_BIN data=$QUELVO_BENCH_DATA

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

echo "## Opening the table store"
echo
echo "Rows shaped like real use: customers, deliveries, and four split rows per delivery that collected money."
echo "Time and peak memory (resident set) of one opening in a fresh process; median of three. The tree floor parses each row into a JSON tree; the simdjson floor walks every field of each row with simdjson's on-demand parser, which is what the machine can do."
echo
echo "| rows | JSON text | tree floor | simdjson floor | opening | / tree floor | / simdjson floor (target ≤ 2) | peak memory | memory / JSON text (target ≤ 1) |"
echo "|---:|---:|---:|---:|---:|---:|---:|---:|---:|"
for rows in 10000 100000 1000000; do
  file=$data/open-$rows.db
  [[ -f $file ]] || "$bin/quelvo_bench_generate" "$file" "$rows"
  "$bin/quelvo_bench_open" abrir "$file" >/dev/null  # first open settles the journal mode
  floor_times=() fast_times=() open_times=() peaks=()
  for _ in 1 2 3; do
    read -r _ seconds _ _ bytes < <("$bin/quelvo_bench_open" floor "$file")
    floor_times+=("$seconds")
    read -r _ seconds _ _ bytes < <("$bin/quelvo_bench_open" simdjson "$file")
    fast_times+=("$seconds")
    read -r _ seconds peak _ bytes < <("$bin/quelvo_bench_open" abrir "$file")
    open_times+=("$seconds") peaks+=("$peak")
  done
  floor=$(printf '%s\n' "${floor_times[@]}" | median)
  fast=$(printf '%s\n' "${fast_times[@]}" | median)
  open=$(printf '%s\n' "${open_times[@]}" | median)
  peak=$(printf '%s\n' "${peaks[@]}" | median)
  awk -v rows="$rows" -v bytes="$bytes" -v floor="$floor" -v fast="$fast" -v open="$open" \
    -v peak="$peak" 'BEGIN {
    printf "| %d | %.1f MB | %.3f s | %.3f s | %.3f s | %.2f | %.2f | %.1f MB | %.2f |\n",
      rows, bytes / 1e6, floor, fast, open, open / floor, open / fast, peak * 1024 / 1e6,
      peak * 1024 / bytes }'
done
echo
echo "Peak memory is the whole process (program, SQLite's cache and the mirror), against the bytes of JSON text stored in \`filas\`."
echo "With few rows the figure is mostly the program itself, about 6 MB before anything is opened; the target is for the large store."
