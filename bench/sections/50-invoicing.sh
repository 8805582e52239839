#!/usr/bin/env bash
# Invoicing: a voucher's PDF, the client side of a CAE flow and the tax summary of a year.
set -euo pipefail
bin=$QUELVO_BENCH_BIN

echo "## Invoicing"
echo
echo "Each figure next to a floor measured in the same run (medians of five): the PDF of a 25-line Factura A against serialising the same voucher to JSON; one CAE flow against the ARCA stand-in on loopback HTTPS (a new login signed with CMS, the last number and the CAE, all answers read) against three bare HTTPS round trips to the same stand-in; the tax summary of /impuestos over a year of 20 000 vouchers, as the screen asks for it (the totals of every voucher and the first 50 in order), against one plain pass that reads one field of each."
echo
echo "| figure | floor | figure | figure / floor |"
echo "|---|---:|---:|---:|"
"$bin/quelvo_bench_invoicing" | while read -r name floor figure; do
  awk -v name="$name" -v floor="$floor" -v figure="$figure" 'BEGIN {
    label = name == "pdf" ? "PDF of 25 lines" : name == "cae" ? "CAE flow, client side" : "/impuestos, 20 000 vouchers"
    printf "| %s | %.3f ms | %.2f ms | %.1f |\n", label, floor * 1000, figure * 1000, figure / floor }'
done
echo
echo "Target for /impuestos: one frame (16.7 ms) for the summary of a year."
