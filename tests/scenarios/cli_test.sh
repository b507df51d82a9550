#!/usr/bin/env bash
# The executable's command line: frames run headless, usage errors, content errors.
set -u
exe=$1
content=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
failures=0

expect() {  # expect <code> <description> <command...>
  local want=$1 what=$2
  shift 2
  "$@" >"$tmp/out" 2>&1
  local got=$?
  if [ "$got" -ne "$want" ]; then
    echo "FAIL: $what: exit $got, expected $want"
    sed 's/^/    /' "$tmp/out"
    failures=$((failures + 1))
  else
    echo "ok: $what"
  fi
}

expect 0 "600 headless frames" "$exe" --headless --frames 600 --data-dir "$tmp/data" --content "$content"
[ -d "$tmp/data" ] && [ "$(stat -c %a "$tmp/data")" = 700 ] || { echo "FAIL: data folder not made with mode 0700"; failures=$((failures + 1)); }
# A usage error is one line naming what is wrong, and a pointer to --help (not the whole help).
one_error() {  # one_error <description> <text the error must hold>
  if [ "$(wc -l <"$tmp/out")" -ne 2 ] || ! grep -qF -- "$2" "$tmp/out" || ! grep -q -- "rollrace --help" "$tmp/out"; then
    echo "FAIL: $1: expected one error line holding '$2' and a pointer to --help, got:"
    sed 's/^/    /' "$tmp/out"
    failures=$((failures + 1))
  fi
}
expect 2 "unknown flag" "$exe" --bogus
one_error "unknown flag" "--bogus"
for frames in -1 abc 1e3 99999999999; do
  expect 2 "--frames $frames" "$exe" --headless --frames "$frames"
  one_error "--frames $frames" "'$frames' is not a whole number from 0 to 2147483647"
done
expect 2 "--scene x" "$exe" --headless --scene x
one_error "--scene x" "'x' is not a whole number"

# An input script must be a regular file of bounded size; anything else is named at once.
mkfifo "$tmp/fifo"
for script in "$tmp" "$tmp/fifo" /dev/zero "$tmp/missing.txt"; do
  expect 2 "--input-script $script" timeout 20 "$exe" --headless --frames 1 --data-dir "$tmp/data" --input-script "$script"
  if [ "$(wc -l <"$tmp/out")" -ne 1 ] || ! grep -qF "rollrace: input script: $script: " "$tmp/out"; then
    echo "FAIL: --input-script $script: expected one line naming the file:"; sed 's/^/    /' "$tmp/out"; failures=$((failures + 1))
  fi
done

# Without a display the reason is printed once.
expect 1 "no display" env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER "$exe" --frames 1 --data-dir "$tmp/data"
[ "$(grep -c "no display found" "$tmp/out")" -eq 1 ] || { echo "FAIL: the no-display error is not printed once:"; cat "$tmp/out"; failures=$((failures + 1)); }

# A second game on the same data folder refuses to start instead of playing on without saving.
expect 1 "second game on one data folder" flock "$tmp/data/prefs.db.lock" "$exe" --headless --frames 1 --data-dir "$tmp/data"
grep -q "another Rollrace is running on the data folder $tmp/data" "$tmp/out" ||
  { echo "FAIL: the second game does not say why it stops:"; cat "$tmp/out"; failures=$((failures + 1)); }
for f in prefs.db prefs.db-wal prefs.db-shm prefs.db.lock; do
  [ ! -e "$tmp/data/$f" ] || [ "$(stat -c %a "$tmp/data/$f")" = 600 ] || { echo "FAIL: $f is not 0600"; failures=$((failures + 1)); }
done

# Headless without --frames says how to stop, and stops cleanly on SIGINT.
# (timeout passes the SIGINT on, and ends the run should the notice never come.)
: >"$tmp/out"
coproc runner { exec timeout -s KILL 120 "$exe" --headless --data-dir "$tmp/data" 2>&1; }
while IFS= read -r line <&"${runner[0]}"; do
  echo "$line" >>"$tmp/out"
  case $line in *Ctrl+C*) break ;; esac
done
pid=$runner_PID
kill -INT "$pid"
cat <&"${runner[0]}" >>"$tmp/out"
wait "$pid"
got=$?
[ "$got" -eq 0 ] && grep -q "stopped by signal" "$tmp/out" ||
  { echo "FAIL: headless run without --frames: exit $got"; cat "$tmp/out"; failures=$((failures + 1)); }
expect 0 "help" "$exe" --help
expect 0 "version" "$exe" --version
expect 2 "bad log level" "$exe" --headless --log-level loud

mkdir -p "$tmp/bad/scenes"
cp -r "$content/settings" "$tmp/bad/"
echo '{ "scenes": [ "scenes/start.json", "scenes/start.json", "scenes/start.json", "scenes/start.json" ] }' >"$tmp/bad/scenes/index.json"
printf '{ "objects": [\n  { "name": "A", "colour": [1, 0, 0] }\n] }\n' >"$tmp/bad/scenes/start.json"
expect 3 "unknown field in a scene" "$exe" --headless --frames 1 --data-dir "$tmp/data" --content "$tmp/bad"
grep -q "start.json:2" "$tmp/out" && grep -q "/objects/0/colour" "$tmp/out" ||
  { echo "FAIL: the content error does not name the file, line and location:"; cat "$tmp/out"; failures=$((failures + 1)); }
expect 3 "missing scene file" "$exe" --headless --frames 1 --data-dir "$tmp/data" --content "$tmp/bad" --scene-file /nonexistent.json
expect 3 "missing relative scene file" "$exe" --headless --frames 1 --data-dir "$tmp/data" --content "$content" --scene-file content/scenes/nothere.json
grep -qF -- "--scene-file content/scenes/nothere.json: no such file here or in the content folder $content" "$tmp/out" &&
  ! grep -q "content/content" "$tmp/out" || { echo "FAIL: the missing scene file is not named as given:"; cat "$tmp/out"; failures=$((failures + 1)); }

expect 0 "sandbox race, 7200 headless frames" "$exe" --headless --frames 7200 --data-dir "$tmp/data" --content "$content" --scene-file scenes/sandbox/course.json
grep -q "\[race\] Bot .* finished in place 1 after" "$tmp/out" || { echo "FAIL: the sandbox race logged no finish"; cat "$tmp/out"; failures=$((failures + 1)); }

# One race of the race scene on the autopilot, with its result file.
expect 0 "headless race with a result" "$exe" --headless --race --seed 18 --result "$tmp/race.json" --content "$content"
grep -q "finished" "$tmp/out" || { echo "FAIL: no ranking printed"; cat "$tmp/out"; failures=$((failures + 1)); }
for key in '"seed": 18' '"world": 1' '"level_before": 0' '"racers": [' '"isPlayer": true' '"respawns"' '"frames"' '"game_seconds"' '"wall_seconds"'; do
  grep -qF "$key" "$tmp/race.json" || { echo "FAIL: the result has no $key"; cat "$tmp/race.json"; failures=$((failures + 1)); }
done
expect 0 "the same race again" "$exe" --headless --race --seed 18 --result "$tmp/again.json" --content "$content"
diff <(grep -v wall_seconds "$tmp/race.json") <(grep -v wall_seconds "$tmp/again.json") >/dev/null ||
  { echo "FAIL: the same seed gave another result"; failures=$((failures + 1)); }
# --fps sets the fixed frame time: a race's frames over its game time is the rate asked for.
for fps in 30 120; do
  expect 0 "a race at --fps $fps" "$exe" --headless --race --fps "$fps" --time-limit 2 --result "$tmp/fps.json" --content "$content"
  python3 - "$tmp/fps.json" "$fps" <<'PY' || { echo "FAIL: --fps $fps does not set the frame time"; cat "$tmp/fps.json"; failures=$((failures + 1)); }
import json, sys
r = json.load(open(sys.argv[1]))
sys.exit(abs(r["frames"] / float(sys.argv[2]) - r["game_seconds"]) > 0.05)
PY
done
for fps in 0 9 1001 60.5 x; do
  expect 2 "--fps $fps" "$exe" --headless --fps "$fps" --frames 1
  one_error "--fps $fps" "'$fps' is not a whole number from 10 to 1000"
done
# --benchmark-frames times the race's first frames and ends the race there.
expect 0 "a benchmarked race" "$exe" --headless --race --benchmark-frames 30 --content "$content"
grep -q "^frames 30: median" "$tmp/out" || { echo "FAIL: a benchmarked race printed no frame times"; cat "$tmp/out"; failures=$((failures + 1)); }
worlds=$(grep -c levelWorldTemplate "$content/assets/levels.json")
beyond=$((worlds + 1))
expect 2 "a world that is not in the level list" "$exe" --headless --race --world $beyond --content "$content"
one_error "--world $beyond" "--world $beyond: no world $beyond: the level list assets/levels.json has worlds 1 to $worlds"
expect 2 "--world without --race" "$exe" --headless --world 1
expect 2 "--autopilot without --race" "$exe" --headless --autopilot human
expect 0 "a race on the human-like autopilot" "$exe" --headless --race --autopilot human --seed 3 --content "$content"
grep -q "(player)" "$tmp/out" || { echo "FAIL: the human-like autopilot's race has no player line"; cat "$tmp/out"; failures=$((failures + 1)); }
mkdir -p "$tmp/badrace"
cp -r "$content/." "$tmp/badrace/"
sed -i 's/"type": "RaceManager"/"type": "RaceManagr"/' "$tmp/badrace/scenes/race.json"
expect 3 "a broken race scene" "$exe" --headless --race --content "$tmp/badrace"
grep -q "race.json" "$tmp/out" && grep -q "RaceManagr" "$tmp/out" ||
  { echo "FAIL: the broken race scene is not named:"; cat "$tmp/out"; failures=$((failures + 1)); }

# Bad values of the command line: one line each, saying what was wanted.
while IFS='|' read -r what args; do
  eval "set -- $args"
  expect 2 "$*" "$exe" --headless --frames 1 --data-dir "$tmp/data" "$@"
  one_error "$*" "$what"
done <<'TABLE'
'0' is not a whole number from 1 to 2147483647|--race --world 0
'0' is not a number of seconds above 0 and at most 3600|--race --time-limit 0
'nan' is not a number of seconds above 0 and at most 3600|--race --time-limit nan
'1e39' is not a number of seconds above 0 and at most 3600|--race --time-limit 1e39
'inf' is not a number of seconds above 0 and at most 3600|--race --time-limit inf
'-1' is not a whole number from 0 to 4294967295|--seed -1
'4294967296' is not a whole number from 0 to 4294967295|--seed 4294967296
--data-dir: an empty path|--data-dir ''
--content: an empty path|--content ''
--result: an empty path|--race --result ''
--scene 9: the build index has scenes 0 to 3|--scene 9
--screenshot needs a window|--screenshot x.png
--benchmark-frames times drawn frames|--benchmark-frames 5
--autopilot: nobody not in {bot,human}|--race --autopilot nobody
--dev shows content faults and reloads on F5 in a window|--dev
TABLE
expect 2 "--fps on the wall clock" env SDL_VIDEODRIVER=offscreen "$exe" --data-dir "$tmp/data" --fps 30
one_error "--fps on the wall clock" "--fps sets the time of fixed frames"
expect 2 "--screenshot without an end" env SDL_VIDEODRIVER=offscreen "$exe" --data-dir "$tmp/data" --screenshot "$tmp/x.png"
one_error "--screenshot without an end" "--screenshot needs an end to the run: give --frames N (or --race)"

# Content that is not there, or an index without the game's scenes, is named at start.
expect 3 "a content folder that does not exist" "$exe" --headless --frames 1 --data-dir "$tmp/data" --content "$tmp/nothing"
grep -qF "the content folder $tmp/nothing does not exist" "$tmp/out" || { echo "FAIL: the missing folder is not named"; cat "$tmp/out"; failures=$((failures + 1)); }
for scenes in '' '"scenes/start.json", "scenes/start.json"'; do
  echo "{ \"scenes\": [ $scenes ] }" >"$tmp/bad/scenes/index.json"
  expect 3 "an index of [$scenes]" timeout 20 "$exe" --headless --frames 5 --data-dir "$tmp/data" --content "$tmp/bad"
  grep -q "scenes/index.json.*/scenes.*scenes\? listed; the game needs 4" "$tmp/out" ||
    { echo "FAIL: the short index is not named:"; cat "$tmp/out"; failures=$((failures + 1)); }
done

# A result or screenshot goes only to a regular file (or a new one): a pipe, a device, a link or
# a folder is refused at start, untouched, and nothing is left beside it.
mkdir -p "$tmp/out1"
mkfifo "$tmp/out1/fifo"
ln -s "$tmp/out1/linked" "$tmp/out1/link"
mkdir "$tmp/out1/folder"
targets="fifo link folder"
if [ "$(id -u)" = 0 ]; then mknod "$tmp/out1/device" c 1 3 && targets="$targets device"; fi
for t in $targets; do
  before=$(stat -c %F "$tmp/out1/$t")
  expect 4 "--result to a $t" timeout 20 "$exe" --headless --race --frames 10 --result "$tmp/out1/$t" --content "$content"
  grep -qF -- "--result $tmp/out1/$t: cannot write it: not a regular file" "$tmp/out" || { echo "FAIL: no reason given"; cat "$tmp/out"; failures=$((failures + 1)); }
  expect 4 "--screenshot to a $t" timeout 20 env SDL_VIDEODRIVER=offscreen "$exe" --frames 2 --scene 3 --data-dir "$tmp/data" --screenshot "$tmp/out1/$t" --content "$content"
  [ "$(stat -c %F "$tmp/out1/$t")" = "$before" ] || { echo "FAIL: the $t was replaced"; failures=$((failures + 1)); }
done
expect 4 "--result in a missing folder" "$exe" --headless --race --frames 10 --result "$tmp/none/r.json" --content "$content"
[ "$(ls -A "$tmp/out1" | sort | tr '\n' ' ')" = "$(echo "$targets" | tr ' ' '\n' | sort | tr '\n' ' ')" ] ||
  { echo "FAIL: files left beside the targets:"; ls -la "$tmp/out1"; failures=$((failures + 1)); }
# A write that fails (here the file size limit, as a full disk would) exits 4 and keeps the old file.
echo old >"$tmp/out1/shot.png"
expect 4 "a screenshot that does not fit" bash -c 'trap "" XFSZ; ulimit -f 16; exec "$@"' _ env SDL_VIDEODRIVER=offscreen "$exe" \
  --frames 2 --scene 3 --data-dir "$tmp/data" --screenshot "$tmp/out1/shot.png" --content "$content"
grep -qF -- "--screenshot $tmp/out1/shot.png: cannot write it: File too large" "$tmp/out" && [ "$(cat "$tmp/out1/shot.png")" = old ] &&
  [ "$(ls -A "$tmp/out1" | wc -l)" -eq "$(($(echo $targets | wc -w) + 1))" ] ||
  { echo "FAIL: the failed screenshot is not reported, or left a file:"; cat "$tmp/out"; ls -la "$tmp/out1"; failures=$((failures + 1)); }

# A windowed game is paced: N frames take at least N/60 s, also without the boot scene.
for run in "--scene 3" "--race --result $tmp/paced.json"; do
  start=$(date +%s%N)
  expect 0 "90 windowed frames of $run" env SDL_VIDEODRIVER=offscreen "$exe" --frames 90 $run --data-dir "$tmp/data" --content "$content"
  elapsed=$((($(date +%s%N) - start) / 1000000))
  [ "$elapsed" -ge 1500 ] || { echo "FAIL: 90 frames of $run took $elapsed ms, less than 90/60 s"; failures=$((failures + 1)); }
done
grep -q '"frames": 90,' "$tmp/paced.json" || { echo "FAIL: --race --frames 90 did not end the race there"; cat "$tmp/paced.json"; failures=$((failures + 1)); }

exit $((failures > 0))
