#!/usr/bin/env bash
# Races recorded with --record and played back with --replay: the same result, and a replay that
# cannot be played (damaged, of another build, of a world changed since) refused with exit 3.
set -u
exe=$1
content=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
failures=0

expect() {  # expect <code> <description> <text the output must hold> <command...>
  local want=$1 what=$2 text=$3
  shift 3
  "$@" >"$tmp/out" 2>&1
  local got=$?
  if [ "$got" -ne "$want" ] || ! grep -qF -- "$text" "$tmp/out"; then
    echo "FAIL: $what: exit $got (expected $want), output should hold '$text':"
    sed 's/^/    /' "$tmp/out"
    failures=$((failures + 1))
  else
    echo "ok: $what"
  fi
}

expect 0 "a headless race recorded" "finished" \
  "$exe" --headless --race --seed 7 --world 2 --record "$tmp/race.replay" --result "$tmp/recorded.json" --content "$content"
expect 0 "its replay" "the same places and times as recorded" \
  "$exe" --headless --replay "$tmp/race.replay" --result "$tmp/replayed.json" --content "$content"
diff <(grep -v wall_seconds "$tmp/recorded.json") <(grep -v wall_seconds "$tmp/replayed.json") >/dev/null ||
  { echo "FAIL: the replayed result differs from the recorded one"; failures=$((failures + 1)); }

# Damaged: cut short, one byte changed, not a replay at all, a folder.
head -c 40 "$tmp/race.replay" >"$tmp/cut.replay"
expect 3 "a replay cut short" "--replay $tmp/cut.replay: the replay is damaged" \
  "$exe" --headless --replay "$tmp/cut.replay" --content "$content"
python3 - "$tmp/race.replay" "$tmp/flipped.replay" <<'PY'
import sys
b = bytearray(open(sys.argv[1], 'rb').read())
b[len(b) // 2] ^= 0x40
open(sys.argv[2], 'wb').write(b)
PY
expect 3 "a replay with a byte changed" "the replay is damaged (its checksum does not match)" \
  "$exe" --headless --replay "$tmp/flipped.replay" --content "$content"
echo "120 key_down D" >"$tmp/script.txt"
expect 3 "a file that is no replay" "not a Rollrace replay" \
  "$exe" --headless --replay "$tmp/script.txt" --content "$content"
expect 3 "a folder" "--replay $tmp: cannot read it" "$exe" --headless --replay "$tmp" --content "$content"

# Another build: the same file with another build id (and its checksum made right again).
python3 - "$tmp/race.replay" "$tmp/other.replay" <<'PY'
import sys
b = bytes(open(sys.argv[1], 'rb').read())[:-4]
n = b[9]  # the build id's length, after the 8-byte mark and the version
other = b"rollrace 0.0.0+feedface"
b = b[:9] + bytes([len(other)]) + other + b[10 + n:]
h = 2166136261
for c in b:
    h = ((h ^ c) * 16777619) & 0xFFFFFFFF
open(sys.argv[2], 'wb').write(b + h.to_bytes(4, 'little'))
PY
expect 3 "a replay of another build" "recorded by another build of the game (rollrace 0.0.0+feedface)" \
  "$exe" --headless --replay "$tmp/other.replay" --content "$content"

# A world changed since: the same content with world 2 moved a little.
cp -r "$content" "$tmp/content"
python3 - "$tmp/content/templates/worlds/world2.json" <<'PY'
import json, sys
w = json.load(open(sys.argv[1]))
w["object"]["position"] = [0.25, 0, 0]
json.dump(w, open(sys.argv[1], "w"))
PY
expect 3 "a replay of a world changed since" "world 2 (world2) has changed since the race was recorded" \
  "$exe" --headless --replay "$tmp/race.replay" --content "$tmp/content"

expect 2 "--replay with a seed" "--replay plays the race the file holds; --seed does not go with it" \
  "$exe" --headless --replay "$tmp/race.replay" --seed 3 --content "$content"
expect 2 "--record with --replay" "--record and --replay do not go together" \
  "$exe" --headless --replay "$tmp/race.replay" --record "$tmp/again.replay" --content "$content"
expect 4 "--record to a folder" "--record $tmp: cannot write it" \
  "$exe" --headless --race --frames 10 --record "$tmp" --content "$content"

[ "$failures" -eq 0 ] || { echo "$failures failure(s)"; exit 1; }
