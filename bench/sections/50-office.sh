#!/usr/bin/env bash
# The office screens on the million-row store of the opening benchmark, against one plain pass
# over the rows each screen reads. Target: every render within one display frame (16 ms).
set -euo pipefail
source "$(dirname "$0")/../render_table.sh"
bin=$QUELVO_BENCH_BIN data=$QUELVO_BENCH_DATA
frame_ms=16

file=$data/open-1000000.db
[[ -f $file ]] || "$bin/quelvo_bench_generate" "$file" 1000000
work=$(mktemp -d "$data/office-XXXXXX")
cp "$file" "$work/quelvo.db"
results=$("$bin/quelvo_bench_office" "$work/quelvo.db")
load=$(cut -d' ' -f1 /proc/loadavg)
rm -rf "$work"

echo "## Rendering the office screens"
echo
echo "The store of the opening benchmark at 1 000 000 rows: 5 000 customers, their deliveries (150 a day, the last day taken for today) and the split rows of those that collected money. Each figure is the server's time for the whole page content with an administrator signed in: the dashboard, the customer list, the page of the customer with the most deliveries, the finance report after \"Todo\" (every record ever stored), and the traceability screen with its choice of deliveries. Next to it, one plain pass over the tables the screen reads, taking one field of every row. Medians of 21 in one process, as wall time and as the thread's CPU time."
echo
render_table "$results" "$frame_ms" "$load"
echo
echo "Where the time goes: the dashboard reads the month's rows through the indexes by day and keeps the balances and every customer's debt as rows are written, so \"Cobro pendiente\" adds up nothing on a render. The customer list walks the names in their kept Spanish order and builds the first 50 rows; a customer's page finds that customer's deliveries and collections through the index by customer. Traceability offers the latest deliveries by walking the index by day from its end, stopping at the rows it shows. The report over \"Todo\" is the one screen that must read every delivery, collection, purchase, movement and the split rows of what collected money: its cost is that of the rows themselves, and it is measured against their plain pass. It cannot fit a frame while it reads rows: what would make it so is a kept total per day (collected, bought, spent, and each account's share of what was collected, added to its origin's day), kept up to date as rows are written the way the four balances are, so that a period adds up its days rather than its rows."
