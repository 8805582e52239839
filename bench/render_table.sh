# The table of a render benchmark's lines (case, rows, pass and render seconds, wall and CPU) and
# the sentence that says whether each render fits in one frame. Sourced by the render sections.
render_table() {
  local results=$1 frame_ms=$2 load=$3
  echo "| screen | rows passed over | one plain pass | render | render / pass | render, CPU time | CPU ratio to the pass | within one frame ($frame_ms ms) |"
  echo "|---|---:|---:|---:|---:|---:|---:|:---:|"
  awk -F'\t' -v frame="$frame_ms" '{
    printf "| %s | %d | %.2f ms | %.2f ms | %.1f | %.2f ms | %.1f | %s |\n", $1, $2, $3 * 1000,
      $4 * 1000, $4 / $3, $6 * 1000, $6 / $5, ($4 * 1000 <= frame ? "yes" : "no") }' <<<"$results"
  echo
  awk -F'\t' -v frame="$frame_ms" -v load="$load" -v cores="$(nproc)" '
    {
      if ($4 > wall) { wall = $4; wall_case = $1 }
      if ($6 > cpu) { cpu = $6; cpu_case = $1 }
      if ($4 * 1000 > frame) missed = missed (missed ? ", " : "") $1
    }
    END {
      if (missed == "")
        printf "Target met: every render fits in one frame; the slowest, %s, takes %.1f ms.", wall_case, wall * 1000
      else
        printf "Target not met in wall time for %s (the slowest, %s, takes %.1f ms).", missed, wall_case, wall * 1000
      printf " The most work, %s, is %.1f ms of CPU time.", cpu_case, cpu * 1000
      printf " The machine was shared while measuring (load average %s on %d cores), which weighs on the wall times and not on the CPU times.\n", load, cores }' <<<"$results"
}
