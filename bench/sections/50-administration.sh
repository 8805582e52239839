#!/usr/bin/env bash
# The administration screens on a store of years of collections: the route sheet of a day of 300
# orders, the corrections list and the database screen's payments tab over 1 000 000 collections.
# Target: every render within one display frame (16 ms). Works on a fresh copy of the store.
set -euo pipefail
bin=$QUELVO_BENCH_BIN data=$QUELVO_BENCH_DATA
frame_ms=16

file=$data/administration.db
[[ -f $file ]] || "$bin/quelvo_bench_generate_admin" "$file"
work=$(mktemp -d "$data/administration-XXXXXX")
cp "$file" "$work/quelvo.db"
results=$("$bin/quelvo_bench_screens" "$work/quelvo.db" administracion)
rm -rf "$work"

echo "## Rendering the administration screens"
echo
echo "A store with 5 000 customers, 1 000 000 collections over eight years, 2 000 payments from the accounts, and on the last day (taken for today) 300 accepted orders of three lines and 150 deliveries without an order. Each figure is the server's time for the whole page content with an administrator signed in (the database screen already unlocked), next to one plain pass over the tables the screen reads. Medians of 21 in one process."
echo
echo "| screen | rows passed over | one plain pass | render | render / pass | within one frame ($frame_ms ms) |"
echo "|---|---:|---:|---:|---:|:---:|"
awk -F'\t' -v frame="$frame_ms" '{
  printf "| %s | %d | %.2f ms | %.2f ms | %.2f | %s |\n", $1, $2, $3 * 1000, $4 * 1000, $4 / $3,
    ($4 * 1000 <= frame ? "yes" : "no") }' <<<"$results"
echo
echo "Where the time goes: the corrections list and the payments tab read the collections newest first through the index by day a month at a time, so their first rows cost a month of collections, not the million; the payments tab shows its first 50 collections and 50 payments with \"Mostrar más\". A search that matches only the oldest day walks every collection once, in comparison form."
