#!/usr/bin/env bash
# The sync through the test gateway over a private PostgreSQL: each exchange next to the gateway's
# own cost for the very same requests, replayed without the program in between.
set -euo pipefail
bin=$QUELVO_BENCH_BIN
rows=${QUELVO_BENCH_SYNC_ROWS:-100000}
results=$(node tools/gateway/run_with_backend.mjs -- "$bin/quelvo_bench_sync" "$rows")

echo "## Sync with the server"
echo
echo "$rows customers through the PostgREST-compatible gateway of \`tools/gateway\` over PostgreSQL 15 on this machine. \"Gateway alone\" replays the same requests, in the same order, over one reused connection without the program: the ratio is the share of the program's own work (target ≤ 1.5 for the first push and pull)."
echo
echo "| exchange | with the program | gateway alone | ratio | requests |"
echo "|---|---:|---:|---:|---:|"
while read -r name own gateway requests; do
  [[ $name == entrega_durante ]] && continue
  case $name in
    primer_envio) label="first push" ;;
    primera_recepcion) label="first pull" ;;
    sin_novedades) label="run with nothing new (target: a handful of requests)" ;;
    comparacion_indice) label="index comparison, server without reception stamps" ;;
    *) label=$name ;;
  esac
  awk -v l="$label" -v o="$own" -v g="$gateway" -v r="$requests" 'BEGIN {
    printf "| %s | %.2f s | %.2f s | %.2f | %d |\n", l, o, g, (g > 0 ? o / g : 0), r }'
done <<< "$results"
echo
awk '$1 == "entrega_durante" { printf "A paid delivery (the delivery and its four split rows in one transaction, under the action lock) takes %.2f ms alone and %.2f ms while a run receives the %s customers into the same device, medians of writes every 20 ms: %.2f times (target ≤ 1.2). The run takes the lock only to write each page it received, never while it waits for the server.\n", $2, $3, rows, ($2 > 0 ? $3 / $2 : 0) }' rows="$rows" <<< "$results"
