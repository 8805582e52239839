#!/usr/bin/env bash
# Recording a paid delivery (`guardarEntrega`, the delivery and its four split rows in one
# transaction) on a small store and on a large one, measured in the same run. An action finds what
# it needs by key, so its time must not grow with the rows stored. Each run works on a fresh copy
# of the generated store; the two sizes alternate, three runs each, and the median run counts.
set -euo pipefail
bin=$QUELVO_BENCH_BIN data=$QUELVO_BENCH_DATA
calls=300

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

sizes=(1000 1000000)
declare -A runs
for rows in "${sizes[@]}"; do
  [[ -f $data/open-$rows.db ]] || "$bin/quelvo_bench_generate" "$data/open-$rows.db" "$rows"
done
scratch=$data/actions-scratch.db
for _ in 1 2 3; do
  for rows in "${sizes[@]}"; do
    rm -f "$scratch" "$scratch-wal" "$scratch-shm"
    cp "$data/open-$rows.db" "$scratch"
    read -r _ micros _ < <("$bin/quelvo_bench_actions" "$scratch" "$calls")
    runs[$rows]+="$micros "
  done
done
rm -f "$scratch" "$scratch-wal" "$scratch-shm"

small=$(printf '%s\n' ${runs[1000]} | median)
large=$(printf '%s\n' ${runs[1000000]} | median)

echo "## Recording a delivery"
echo
echo "\`guardarEntrega\` of a paid delivery: the delivery and its four split rows, one transaction committed with a full sync to disk."
echo "Median of $calls calls in a fresh process on a copy of the generated store; the median of three such runs, the two sizes alternating."
echo
echo "| rows stored | median per call | ratio to 1000 rows (target ≤ 1.2) |"
echo "|---:|---:|---:|"
awk -v small="$small" 'BEGIN { printf "| 1000 | %.2f ms | 1.00 |\n", small / 1000 }'
awk -v small="$small" -v large="$large" 'BEGIN {
  printf "| 1000000 | %.2f ms | %.2f |\n", large / 1000, large / small }'
echo
echo "Most of each call is the commit's wait for the disk, the same at both sizes; what the rows stored could add (lookups, the index of split rows by origin, SQLite's B-tree depth) is what the ratio shows."
