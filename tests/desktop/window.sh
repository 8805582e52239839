#!/usr/bin/env bash
# The real window under Xvfb: one window titled "Quelvo" with an inner size of 1280x800 that shows
# the first screen (saved as escritorio.png for a person to look at), writes the day's security
# copy under copias, closes cleanly on SIGTERM, and without a display the program says why it
# cannot open.
#
#   tests/desktop/window.sh PROGRAM ARTIFACTS_FOLDER
set -euo pipefail

program=$(realpath "$1")
artifacts=$2

fail() {
  echo "FALLA: $*" >&2
  exit 1
}

# Waits, a bounded number of tenths of a second, for the command in "$@" to succeed.
wait_until() {
  local tries=$1
  shift
  for ((try = 0; try < tries; try++)); do
    "$@" && return 0
    sleep 0.1
  done
  return 1
}

quelvo_windows() { xwininfo -root -tree | grep -E '^ +0x[0-9a-f]+ "Quelvo":' || true; }
has_window() { [[ -n "$(quelvo_windows)" ]]; }

# True when the screenshot of window $1, saved to $2, is not a single flat colour: the web view
# has painted the screen.
painted() {
  import -window "$1" "$2" 2>/dev/null || return 1
  local spread
  spread=$(identify -format '%[fx:standard_deviation]' "$2")
  [[ "$spread" != "0" ]]
}

# Inside Xvfb: run the window and check it.
check_window() {
  local errors=$profile/stderr
  "$program" 2>"$errors" &
  local pid=$!
  wait_until 300 has_window || fail "no apareció la ventana Quelvo: $(cat "$errors")"

  local windows
  windows=$(quelvo_windows)
  [[ $(wc -l <<<"$windows") -eq 1 ]] || fail "más de una ventana Quelvo: $windows"
  local id=${windows%% \"*}
  id=${id// /}
  local size
  size=$(xwininfo -id "$id" | awk '/Width:/ { w = $2 } /Height:/ { h = $2 } END { print w "x" h }')
  [[ $size == 1280x800 ]] || fail "la ventana mide $size y no 1280x800"

  mkdir -p "$artifacts"
  wait_until 300 painted "$id" "$artifacts/escritorio-ventana.png" ||
    fail "la ventana quedó en blanco"
  import -window root "$artifacts/escritorio.png"
  echo "captura: $artifacts/escritorio.png"

  # The first security copy follows the start by a moment, named by the Buenos Aires day.
  local day
  day=$(TZ=America/Argentina/Buenos_Aires date +%F)
  local copy=$profile/ar.quelvo.escritorio/copias/Quelvo-$day.quelvo
  wait_until 300 test -s "$copy" || fail "no apareció la copia del día $copy"
  [[ $(head -c 9 "$copy") == "QUELVO 1"* ]] || fail "la copia del día no empieza con QUELVO 1"
  echo "ok: copia del día en $copy"

  kill -TERM "$pid"
  local status=0
  wait "$pid" || status=$?
  [[ $status -eq 0 ]] || fail "al pedirle terminar salió con $status: $(cat "$errors")"
  echo "ok: ventana Quelvo de 1280x800, cerrada con estado 0"
}

# Without any display: a non-zero status and the reason, first thing on standard error.
check_without_display() {
  local status=0
  env -u DISPLAY -u WAYLAND_DISPLAY "$program" 2>"$profile/sin-pantalla" || status=$?
  [[ $status -ne 0 ]] || fail "sin pantalla terminó con estado 0"
  [[ $(<"$profile/sin-pantalla") == "No se pudo abrir Quelvo"* ]] ||
    fail "sin pantalla dijo: $(cat "$profile/sin-pantalla")"
  echo "ok: sin pantalla sale con $status: $(head -1 "$profile/sin-pantalla")"
}

profile=$(mktemp -d)
trap 'rm -rf "$profile"' EXIT
export XDG_CONFIG_HOME=$profile XDG_DATA_HOME=$profile

if [[ "${QUELVO_INSIDE_XVFB:-}" == 1 ]]; then
  check_window
else
  check_without_display
  QUELVO_INSIDE_XVFB=1 xvfb-run -a -s "-screen 0 1600x1000x24" "$0" "$@"
fi
