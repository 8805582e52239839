#!/usr/bin/env bash
# What a person waits for in Chromium on the screens' store grown to a million rows: start-up to
# the first screen, each menu entry from the click to its content settled, each live field from
# the keystroke to its answer, and what a save costs another window showing /pedidos. Next to
# them, the server's render time of the same screens on the same store.
set -euo pipefail
bin=$QUELVO_BENCH_BIN data=$QUELVO_BENCH_DATA
deliveries=206000  # with their split rows and orders, about a million rows

file=$data/screens-large.db
[[ -f $file ]] || "$bin/quelvo_bench_generate_screens" "$file" "$deliveries"
rows=$(sqlite3 "$file" "SELECT count(*) FROM filas")
work=$(mktemp -d "$data/browser-XXXXXX")
cp "$file" "$work/quelvo.db"
renders=$("$bin/quelvo_bench_screens" "$work/quelvo.db")
rm -rf "$work"
times=$(node bench/browser_times.mjs build/quelvo "$file")
load=$(cut -d' ' -f1 /proc/loadavg)

render_of() {  # the server's render of a route, in ms, or a dash
  awk -F'\t' -v route="\`$1\`," 'index($1, route) == 1 { printf "%.1f ms", $4 * 1000; found = 1 }
    END { if (!found) printf "–" }' <<<"$renders"
}

echo "## Waiting in Chromium on years of data"
echo
printf 'The screens'"'"' store grown to %s rows (%s deliveries, same shape), opened with `--servir` and driven by Playwright in Debian'"'"'s Chromium. Every figure is measured inside the page: from the click (or keystroke) to the last change of the content, once the answer arrived and the content stayed still for 200 ms. Medians of 5 runs. Targets: a screen within 200 ms of the click, no page over 300 KB of markup, a keystroke answered within 100 ms, a save costing another window under 50 ms.\n' \
  "$(printf "%'d" "$rows" | tr , ' ')" "$(printf "%'d" "$deliveries" | tr , ' ')"
echo
awk -F'\t' '$1 == "start" { printf "From the start of the program (Chromium launched at the same moment) to its first screen shown: %.2f s.\n", $2 / 1000 }' <<<"$times"
echo
echo "| screen | markup | click → settled | within 200 ms | under 300 KB | server render |"
echo "|---|---:|---:|:---:|:---:|---:|"
while IFS=$'\t' read -r kind route ms bytes; do
  [[ $kind == screen ]] || continue
  awk -v route="$route" -v ms="$ms" -v bytes="$bytes" -v render="$(render_of "$route")" 'BEGIN {
    printf "| `%s` | %.1f KB | %.0f ms | %s | %s | %s |\n", route, bytes / 1000, ms,
      (ms <= 200 ? "yes" : "no"), (bytes <= 300000 ? "yes" : "no"), render }'
done <<<"$times"
echo
echo "| live field | keystroke → answer shown | request → answer shown | markup | within 100 ms of the key |"
echo "|---|---:|---:|---:|:---:|"
awk -F'\t' '$1 == "key" { printf "| %s | %.0f ms | %.0f ms | %.1f KB | %s |\n", $2, $3, $4, $5 / 1000, ($3 <= 100 ? "yes" : "no") }' <<<"$times"
echo
echo "A keystroke's request leaves 50 ms after the last key (the fields wait for a short pause in the typing), so the first column holds that pause; the second is the program's and the page's part."
echo
echo "| a save in one window | cost in another showing \`/pedidos\` | markup sent | answers | under 50 ms |"
echo "|---|---:|---:|:---:|:---:|"
awk -F'\t' '$1 == "save" { answers = $5; gsub(/204/, "unchanged", answers); gsub(/200/, "new view", answers); gsub(/none/, "not asked", answers); gsub(/\+/, ", ", answers)
  printf "| %s | %.0f ms | %.1f KB | %s | %s |\n", $2, $3, $4 / 1000, answers, ($3 <= 50 ? "yes" : "no") }' <<<"$times"
echo
echo "A window asks for its view again only when the save wrote a table its screen reads (\"not asked\": it did nothing), and gets no markup when its screen is as it was. Each save is timed once the security copy of the one before is written."
echo
echo "The machine was shared while measuring (load average $load on $(nproc) cores)."
