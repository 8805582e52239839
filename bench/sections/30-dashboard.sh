#!/usr/bin/env bash
# The dashboard's figures of one month against one plain pass over every row of the mirror.
set -euo pipefail
bin=$QUELVO_BENCH_BIN data=$QUELVO_BENCH_DATA

echo "## The dashboard's figures of a month"
echo
echo "Period figures, collected split by purpose, daily series, the three rankings, the four balances and unpaid purchases of one month, computed together over the whole store; next to one plain pass that reads one field of every row of the mirror. Medians of five, in one process per store."
echo
echo "| rows | one plain pass | the month's figures | figures / pass |"
echo "|---:|---:|---:|---:|"
for rows in 100000 1000000; do
  file=$data/open-$rows.db
  [[ -f $file ]] || "$bin/quelvo_bench_generate" "$file" "$rows"
  read -r stored pass figures < <("$bin/quelvo_bench_dashboard" "$file" 2022-03-01 2022-03-31)
  awk -v rows="$stored" -v pass="$pass" -v figures="$figures" 'BEGIN {
    printf "| %d | %.1f ms | %.1f ms | %.2f |\n", rows, pass * 1000, figures * 1000, figures / pass }'
done
echo
echo "Target: no more than one plain pass. Not met yet: each figure walks the tables it needs on its own (deliveries six times, split rows twice), with no index by day and no kept balances, so the month's figures cost several plain passes and grow with the whole store, about tenfold from 100 000 to 1 000 000 rows, instead of with the month."
