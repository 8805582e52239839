#!/usr/bin/env bash
# Recording a paid delivery (`guardarEntrega`: the delivery and its four split rows in one
# transaction) on a small store and on a large one, measured in the same process with the calls
# alternating between the two, so that whatever else the disk does weighs on both alike. An action
# finds what it needs by key, so its time must not grow with the rows stored. Each run works on
# fresh copies of the generated stores; the median of three runs counts.
set -euo pipefail
bin=$QUELVO_BENCH_BIN data=$QUELVO_BENCH_DATA
calls=300 small=1000 large=1000000

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

for rows in $small $large; do
  [[ -f $data/open-$rows.db ]] || "$bin/quelvo_bench_generate" "$data/open-$rows.db" "$rows"
done
copy() {
  rm -f "$2" "$2-wal" "$2-shm"
  cp "$data/open-$1.db" "$2"
}
small_wall=() small_cpu=() large_wall=() large_cpu=()
for _ in 1 2 3; do
  copy $small "$data/actions-small.db"
  copy $large "$data/actions-large.db"
  {
    read -r _ wall cpu _
    small_wall+=("$wall") small_cpu+=("$cpu")
    read -r _ wall cpu _
    large_wall+=("$wall") large_cpu+=("$cpu")
  } < <("$bin/quelvo_bench_actions" "$data/actions-small.db" "$data/actions-large.db" "$calls")
done
rm -f "$data"/actions-small.db* "$data"/actions-large.db*

m() { printf '%s\n' "$@" | median; }
sw=$(m "${small_wall[@]}") sc=$(m "${small_cpu[@]}") lw=$(m "${large_wall[@]}") lc=$(m "${large_cpu[@]}")

echo "## Recording a delivery"
echo
echo "\`guardarEntrega\` of a paid delivery: the delivery and its four split rows, one transaction committed with a full sync to disk."
echo "Median of $calls calls on each store, alternating between the two in one process, on fresh copies of the generated stores; the median of three such runs."
echo
echo "| rows stored | median per call | ratio to $small rows (target ≤ 1.2) | CPU time per call | CPU ratio |"
echo "|---:|---:|---:|---:|---:|"
awk -v w="$sw" -v c="$sc" -v rows=$small 'BEGIN {
  printf "| %d | %.2f ms | 1.00 | %.2f ms | 1.00 |\n", rows, w / 1000, c / 1000 }'
awk -v w="$lw" -v c="$lc" -v sw="$sw" -v sc="$sc" -v rows=$large 'BEGIN {
  printf "| %d | %.2f ms | %.2f | %.2f ms | %.2f |\n", rows, w / 1000, w / sw, c / 1000, c / sc }'
echo
echo "Most of a call is the commit's wait for the disk, the same at both sizes. The CPU time is the calling thread's, which leaves that wait out: the work in memory and in SQLite, and the system calls of the commit. What grows there is SQLite's: in the large file the upsert walks a deeper B-tree whose pages are read back from the system's file cache."
