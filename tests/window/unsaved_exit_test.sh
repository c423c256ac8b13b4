#!/usr/bin/env bash
# The real game run for a few frames, as scripts run it: a run that saved ends with status 0, a run whose
# data could not be saved (no room for a single byte) or whose data folder cannot be made ends non-zero
# with one line that says why.
set -uo pipefail
bin="$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "$1"; exit 1; }

# Runs the game for three frames with the file-size limit given (in blocks), its output caught in a pipe so
# that the limit does not touch it. Prints the output, then the status on the last line.
run() {
  local limit="$1" data="$2"
  (
    ulimit -f "$limit"
    trap '' XFSZ # a write past the limit fails as on a full disk instead of ending the game
    SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy timeout 120 "$bin/tarvik" --data-dir "$data" --frames 3 \
      --api http://127.0.0.1:9/tarvik/ 2>&1
    echo "status $?"
  ) | cat
}

out=$(run unlimited "$work/saved")
[ "$(tail -n1 <<<"$out")" = "status 0" ] || fail "a run that saved: $out"
[ -s "$work/saved/metrics.bytes" ] || fail "a run that saved left no database"

out=$(run 0 "$work/full")
[ "$(tail -n1 <<<"$out")" = "status 1" ] || fail "a run that could not save: $out"
grep -qx "tarvik: the player's data could not be saved (the disk may be full)" <<<"$out" ||
  fail "a run that could not save did not say so: $out"

touch "$work/a-file"
out=$(run unlimited "$work/a-file/data")
[ "$(tail -n1 <<<"$out")" = "status 1" ] || fail "a data folder that cannot be made: $out"
[ "$(grep -c '^tarvik: ' <<<"$out")" = 1 ] || fail "a data folder that cannot be made: not one line: $out"
echo "ok"
