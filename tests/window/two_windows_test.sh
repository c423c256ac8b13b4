#!/usr/bin/env bash
# Two real windows on one machine, over real sockets: a tarvik-server on free loopback ports, two games
# with their own data folders, both driven by xdotool into a search for a two-seat game; once both sit at
# the online table, the attacker lays a card by a drag and the defender takes it with the "Take" button,
# and each game's log shows that the other's move arrived.
set -euo pipefail
bin="$1"
work=$(mktemp -d)
pids=()
cleanup() {
  local status=$?
  if [ "$status" -ne 0 ]; then
    for f in "$work"/*.log; do [ -f "$f" ] && { echo "--- $f"; tail -n 40 "$f"; }; done
    [ -n "${KEEP_SHOTS:-}" ] && cp "$work"/*.png "$work"/*.log "$KEEP_SHOTS"/ 2>/dev/null
  fi
  if [ "$status" -ne 0 ]; then
    for k in 1 2; do
      echo "screen $k (${displays[$((k - 1))]:-none}): X server $(kill -0 "${xservers[$((k - 1))]:-0}" 2>/dev/null && echo alive || echo gone), game $(kill -0 "${games[$((k - 1))]:-0}" 2>/dev/null && echo alive || echo gone)"
      DISPLAY=${displays[$((k - 1))]:-:none} xdotool search --name . getwindowname %@ 2>&1 | head -n 5
    done
  fi
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

deadline=$((SECONDS + ${TWO_WINDOWS_SECONDS:-150}))
fail() { echo "$1"; exit 1; }
# Waits until a command succeeds, polling; gives up at the test's deadline.
wait_for() {
  local what="$1"
  shift
  until "$@"; do
    [ "$SECONDS" -lt "$deadline" ] || fail "timed out waiting for $what"
    [ "$(type -t alive)" != function ] || alive
    sleep 0.2
  done
}
free_port() { python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1]); s.close()'; }

# One X screen for each window, so that neither can cover the other.
displays=()
xservers=()
for k in 1 2; do
  exec 3>"$work/display$k"
  Xvfb -displayfd 3 -screen 0 1280x720x24 -nolisten tcp >/dev/null 2>&1 &
  pids+=($!)
  xservers+=($!)
  exec 3>&-
  # The server writes its display number once it takes connections; a busy machine may take a while.
  # A game started before that would find no X server, and the video layer would run it without a window.
  wait_for "X server $k" grep -qx '[0-9][0-9]*' "$work/display$k"
  displays+=(":$(head -n1 "$work/display$k")")
done

api_port=$(free_port)
hub_port=$(free_port)
"$bin/tarvik-server" --db "$work/server.db" --api-port "$api_port" --hub-port "$hub_port" >"$work/server.log" 2>&1 &
pids+=($!)
wait_for "the server" grep -q '^listening' "$work/server.log"

cat >"$work/overlay.toml" <<EOF
[server]
countryLookup = "http://127.0.0.1:$api_port/json/"
EOF

# Each game's profile, registered with this server beforehand: a first start makes the data folder, and
# the player id the server hands out goes into it.
for k in 1 2; do
  DISPLAY=${displays[$((k - 1))]} SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy "$bin/tarvik" --data-dir "$work/data$k" \
    --config "$work/overlay.toml" --api "http://127.0.0.1:$api_port/tarvik/" --hub "127.0.0.1:$hub_port" \
    --frames 3 >"$work/first$k.log" 2>&1 || fail "game $k did not make its data folder"
  id=$(curl -fs -m 5 -d action=registerUser "http://127.0.0.1:$api_port/tarvik/user_data.php" |
    python3 -c 'import json, sys; print(json.loads(json.load(sys.stdin)["data"])["id"])')
  sqlite3 "$work/data$k/metrics.bytes" "UPDATE Variables SET number = $id WHERE name = 'id';
    UPDATE Variables SET number = 1 WHERE name = 'registered';"
done

games=()
# A game or its X server that is gone ends the test at once, with the reason.
alive() {
  for k in 1 2; do
    kill -0 "${xservers[$((k - 1))]}" 2>/dev/null || fail "the X server of screen $k is gone"
    [ "${#games[@]}" -lt "$k" ] || kill -0 "${games[$((k - 1))]}" 2>/dev/null || fail "game $k is gone"
  done
}
for k in 1 2; do
  DISPLAY=${displays[$((k - 1))]} SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy "$bin/tarvik" --data-dir "$work/data$k" --config "$work/overlay.toml" \
    --api "http://127.0.0.1:$api_port/tarvik/" --hub "127.0.0.1:$hub_port" --size 1280x720 --verbose \
    >"$work/game$k.log" 2>&1 &
  pids+=($!)
  games+=($!)
done

# Each game's window on its own screen; the commands below address game k through its screen. A window is
# found once it is shown (it stays hidden until its first frame): a click on a hidden one is lost.
x() { local k="$1"; shift; DISPLAY=${displays[$((k - 1))]} "$@"; }
window_of() { x "$1" xdotool search --onlyvisible --name '^Tarvik$' 2>/dev/null | head -n1 || true; }
has_window() { [ -n "$(window_of "$1")" ]; }
wins=("")
for k in 1 2; do
  wait_for "window $k" has_window "$k"
  wins+=("$(window_of "$k")")
done

# Coordinates inside a 1280 x 720 window. The menu's canvas is 1440 units high (half a pixel a unit),
# the card table's 784 units wide (1.633 pixels a unit).
click() { x "$1" xdotool mousemove --window "${wins[$1]}" "$2" "$3" click 1; }
shot() { for k in 1 2; do x "$k" import -window root "$work/$1-$k.png" 2>/dev/null || true; done; }
logged() { grep -q -- "$2" "$work/game$1.log"; }

# Whether game k's log has a line matching the second pattern after the last line matching the first.
logged_after() {
  awk -v a="$2" -v b="$3" 'index($0, a) { seen = 1; found = 0 } seen && index($0, b) { found = 1 } END { exit !found }' \
    "$work/game$1.log"
}

# The start scene hands on to the main menu once the services are up; a window takes taps once it has
# slid in. Each click waits for the screen it is meant for.
for k in 1 2; do wait_for "the main menu $k" logged "$k" 'scene loaded: MainMenu'; done
# "Play online". The X server may drop the very first click on a window that has just been mapped, before
# it takes input; a person would click again, and so does the test, a few times at most.
for k in 1 2; do
  for try in 1 2 3; do
    # The window found first may be replaced while it is mapped: look it up again, and a click that
    # misses is only tried again.
    wins[k]="$(window_of "$k")"
    click "$k" 640 410 || true
    for _ in $(seq 1 15); do logged "$k" 'window open: NetplayWnd' && break; sleep 0.2; done
    logged "$k" 'window open: NetplayWnd' && break
  done
  wait_for "the online play window $k" logged "$k" 'window open: NetplayWnd'
done
shot netplay
for k in 1 2; do click "$k" 360 572; done  # the two-player search
for k in 1 2; do wait_for "the online table $k" logged "$k" 'MultiPlayer table'; done
shot table

# The deal: each game logs the seat that attacks first, in its own numbering (1: this game's person).
for k in 1 2; do wait_for "the deal $k" logged "$k" 'whatPlayerIsMakingTurn: '; done
first=$(grep -o 'whatPlayerIsMakingTurn: [0-9]' "$work/game1.log" | head -n1 | cut -d' ' -f2)
if [ "$first" = 1 ]; then attacker=1 defender=2; else attacker=2 defender=1; fi
wait_for "the attacker's turn" logged "$attacker" 'next mover: 1'

# The attacker drags the middle card of its hand onto the table.
x "$attacker" xdotool mousemove --window "${wins[$attacker]}" 562 628 mousedown 1
for step in 1 2 3 4 5 6 7 8; do
  x "$attacker" xdotool mousemove --window "${wins[$attacker]}" $((562 + step * 10)) $((628 - step * 35))
  sleep 0.05
done
x "$attacker" xdotool mouseup 1
# A card with others of its rank in the hand asks which of them to lay; the card dropped is already
# chosen, and "Lay them" lays it.
attack_or_window() {
  logged "$attacker" 'move attack by player1' || logged "$attacker" 'game window open: MakeTurnUsingSeveralCardsWindow'
}
wait_for "the attack or the several-card window" attack_or_window
if ! logged "$attacker" 'move attack by player1'; then
  echo "the attacker's card has others of its rank: laying them from the window"
  shot several
  click "$attacker" 640 569
fi
wait_for "the attack on the attacker's table" logged "$attacker" 'move attack by player1'
wait_for "the attack to reach the defender" logged "$defender" 'MainThreadListener: attack_phase'
wait_for "the defender's turn" logged_after "$defender" 'move attack by player2' 'next mover: 1'
shot attacked
# The defender takes: the "Take" button stands at the lower right of the table. A trump ace makes the
# defender take by itself.
logged "$defender" 'move take by player1' || click "$defender" 1010 570
wait_for "the take on the defender's table" logged "$defender" 'move take by player1'
wait_for "the take to reach the attacker" logged "$attacker" 'MainThreadListener: give_me_more_cards_to_grab'
wait_for "the take on the attacker's table" logged "$attacker" 'move take by player2'
for k in 0 1; do kill -0 "${games[$k]}" || fail "game $((k + 1)) died"; done
echo "both windows saw each other's move"
