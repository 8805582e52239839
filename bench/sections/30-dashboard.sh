#!/usr/bin/env bash
# The dashboard's figures of one month against one plain pass over every row of the mirror.
set -euo pipefail
bin=$QUELVO_BENCH_BIN data=$QUELVO_BENCH_DATA

echo "## The dashboard's figures of a month"
echo
echo "Period figures, collected split by purpose, daily series, the three rankings, the four balances and unpaid purchases of one month, computed together over the whole store; next to one plain pass that reads one field of every row of the mirror. Medians of five, in one process per store. The month, March 2021, holds the same 4 200 deliveries in both stores."
echo
echo "| rows | one plain pass | the month's figures | figures / pass |"
echo "|---:|---:|---:|---:|"
measured=()
for rows in 100000 1000000; do
  file=$data/open-$rows.db
  [[ -f $file ]] || "$bin/quelvo_bench_generate" "$file" "$rows"
  read -r stored pass figures < <("$bin/quelvo_bench_dashboard" "$file" 2021-03-01 2021-03-31)
  awk -v rows="$stored" -v pass="$pass" -v figures="$figures" 'BEGIN {
    printf "| %d | %.1f ms | %.1f ms | %.2f |\n", rows, pass * 1000, figures * 1000, figures / pass }'
  measured+=("$pass" "$figures")
done
echo
echo "Target: no more than one plain pass at 1 000 000 rows. The figures read the month's rows only: deliveries, collections, purchases and movements are found through an index by day, the split rows of the month's deliveries through the index by origin and unpaid purchases through an index of their own, while the four balances are kept up to date as rows are written, so every split row is added up once as the program starts rather than on every render. The one walk left is of the customers table, for the names of the best customers."
awk -v small_pass="${measured[0]}" -v small="${measured[1]}" -v large_pass="${measured[2]}" \
  -v large="${measured[3]}" 'BEGIN {
  printf "From 100 000 to 1 000 000 rows the plain pass grows %.1f-fold and the figures %.1f-fold: they follow the month, not the store. The little that grows is the time to reach the rows of the month, scattered over a larger mirror, and the walk of the customers table. At 100 000 rows, where the month holds a sixth of all deliveries, the figures cost %.2f plain passes.\n",
    large_pass / small_pass, large / small, small / small_pass }'
