#!/usr/bin/env bash
# The screens an office keeps open, rendered on a large store the way the program renders them,
# against one plain pass over the rows each screen reads. Target: every render within one display
# frame (16 ms). The benchmark signs an administrator in, so it works on a fresh copy of the store.
set -euo pipefail
source "$(dirname "$0")/../render_table.sh"
bin=$QUELVO_BENCH_BIN data=$QUELVO_BENCH_DATA
frame_ms=16

file=$data/screens.db
[[ -f $file ]] || "$bin/quelvo_bench_generate_screens" "$file"
work=$(mktemp -d "$data/screens-XXXXXX")
cp "$file" "$work/quelvo.db"
results=$("$bin/quelvo_bench_screens" "$work/quelvo.db")
load=$(cut -d' ' -f1 /proc/loadavg)
rm -rf "$work"

echo "## Rendering the busiest screens"
echo
echo "A store with 5 000 customers, 100 000 deliveries (150 a day, the last day taken for today), their split rows, and an order behind every fourth delivery, plus today's orders still to accept and to deliver. Each figure is the server's time for the whole page content (the desktop frame and the screen) with an administrator signed in; for the customer picker of \`/entrega/nueva\`, a keystroke: the event and the new content. Next to it, one plain pass over the tables the screen reads, taking one field of every row. Medians of 21 in one process, as wall time and as the thread's CPU time."
echo
render_table "$results" "$frame_ms" "$load"
echo
echo "Where the time goes: \`/hoy\` finds the day's deliveries through the index by day, so it reads 150 rows where the plain pass reads 100 000. \`/preventas\` finds the open orders through the index of orders by state, and its order form lists all 5 000 customers in Spanish order (about 2 MB of markup): the order of names is kept and sorted again only after the customers change (the first render after a change sorts them once, a few milliseconds more), and the page's large fragments are shared, not copied, up to the single write-out at the top. What remains is building each customer's row. A keystroke in the picker matches 5 000 names and phones in comparison form and sorts only the six it shows."
