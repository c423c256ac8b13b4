#!/usr/bin/env bash
# Opens the real window under Xvfb, clicks the first screen's main button with xdotool and sees the screen change.
set -euo pipefail
bin="$1"
work=$(mktemp -d)
cleanup() {
  [ -n "${game:-}" ] && kill "$game" 2>/dev/null || true
  [ -n "${xvfb:-}" ] && kill "$xvfb" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 1280x720x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
export DISPLAY=":$(head -n1 "$work/display")"

SDL_AUDIODRIVER=dummy "$bin/tarvik" --data-dir "$work/data" --size 1280x720 >"$work/game.log" 2>&1 &
game=$!
win=""
for _ in $(seq 200); do
  win=$(xdotool search --name '^Tarvik$' 2>/dev/null | head -n1 || true)
  [ -n "$win" ] && break
  sleep 0.05
done
[ -n "$win" ] || { echo "no window appeared"; cat "$work/game.log"; exit 1; }
# The middle of the screen, where the main button is and the window it opens appears; the corners hold
# animations of their own (the chest breathes) that would count as change.
shoot() { import -window root -crop 640x400+320+160 +repage "$1"; }
# Wait until the menu has settled: two pictures a moment apart that are the same.
shoot "$work/before.png"
for _ in $(seq 60); do
  sleep 0.25
  shoot "$work/settled.png"
  same=$(compare -metric AE "$work/before.png" "$work/settled.png" /dev/null 2>&1 || true)
  mv "$work/settled.png" "$work/before.png"
  # Settled, and drawn: a blank screen is the same twice too.
  colours=$(convert "$work/before.png" -format %k info:)
  [ "${same%%.*}" = "0" ] && [ "$colours" -gt 50 ] && break
done
# The main button, "Play with bots", sits 40 px above the middle of a 1280 x 720 window.
xdotool mousemove --window "$win" 640 320 click 1
changed=0
for _ in $(seq 40); do
  sleep 0.25
  shoot "$work/after.png"
  changed=$(compare -metric AE "$work/before.png" "$work/after.png" /dev/null 2>&1 || true)
  [ "${changed%%.*}" -gt 200 ] && break
done
echo "pixels changed by the click: $changed"
[ "${changed%%.*}" -gt 200 ] || { echo "the click had no visible effect"; exit 1; }
kill -0 "$game" || { echo "the game died"; cat "$work/game.log"; exit 1; }
