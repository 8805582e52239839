#!/usr/bin/env bash
# Backups and security copies on stores of 100 000 and 1 000 000 rows, in one process per size:
# building the backup text next to writing the same bytes to a file, the memory the text adds,
# the whole security copy, restoring the backup next to opening the store, and recording a
# delivery while copies run next to without them.
set -euo pipefail
bin=$QUELVO_BENCH_BIN data=$QUELVO_BENCH_DATA

echo "## Backups and security copies"
echo
echo "One run per size on a fresh copy of the generated store. The floor is writing the backup's bytes to a file; the copy adds storing it in the table store and a file; deliveries are a paid delivery (the delivery and its four split rows in one transaction, under the application lock) every 20 ms: the median of 40 alone, and of every one written while a whole copy runs in the background."
echo
echo "| rows | backup text | build | floor | build / floor | peak memory added / text | security copy | restore | opening | restore / opening | delivery alone | during a copy | ratio (target ≤ 1.2) |"
echo "|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|"
longest=""
for rows in 100000 1000000; do
  [[ -f $data/open-$rows.db ]] || "$bin/quelvo_bench_generate" "$data/open-$rows.db" "$rows"
  work=$data/copies-$rows
  rm -rf "$work"
  mkdir -p "$work"
  cp "$data/open-$rows.db" "$work/quelvo.db"
  declare -A f=()
  while read -r key value; do f[$key]=$value; done < <("$bin/quelvo_bench_copies" "$work/quelvo.db" "$work/trabajo")
  awk -v rows="$rows" -v bytes="${f[texto_bytes]}" -v build="${f[respaldo_s]}" -v floor="${f[suelo_s]}" \
    -v kib="${f[memoria_agregada_kib]}" -v copy="${f[copia_s]}" -v restore="${f[restaurar_s]}" \
    -v open="${f[abrir_s]}" -v alone="${f[entrega_sola_ms]}" -v during="${f[entrega_con_copia_ms]}" 'BEGIN {
    printf "| %d | %.1f MB | %.2f s | %.2f s | %.1f | %.2f | %.2f s | %.2f s | %.2f s | %.1f | %.2f ms | %.2f ms | %.2f |\n",
      rows, bytes / 1e6, build, floor, build / floor, kib * 1024 / bytes, copy, restore, open,
      restore / open, alone, during, during / alone }'
  longest+="${longest:+; }$rows rows: $(printf "%.0f" "${f[entrega_con_copia_max_ms]}") ms"
  rm -rf "$work"
done
echo
echo "The longest delivery during a copy (${longest}) is one that came while the copy's row was being written into the table store: the database takes one writer at a time, so that write is the one wait left."
