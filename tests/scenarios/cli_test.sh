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
expect 2 "unknown flag" "$exe" --bogus
grep -q -- "--headless" "$tmp/out" || { echo "FAIL: usage not printed for an unknown flag"; failures=$((failures + 1)); }
expect 0 "help" "$exe" --help
expect 0 "version" "$exe" --version
expect 2 "bad log level" "$exe" --headless --log-level loud

mkdir -p "$tmp/bad/scenes"
cp -r "$content/settings" "$tmp/bad/"
echo '{ "scenes": [ "scenes/start.json" ] }' >"$tmp/bad/scenes/index.json"
printf '{ "objects": [\n  { "name": "A", "colour": [1, 0, 0] }\n] }\n' >"$tmp/bad/scenes/start.json"
expect 3 "unknown field in a scene" "$exe" --headless --frames 1 --data-dir "$tmp/data" --content "$tmp/bad"
grep -q "start.json:2" "$tmp/out" && grep -q "/objects/0/colour" "$tmp/out" ||
  { echo "FAIL: the content error does not name the file, line and location:"; cat "$tmp/out"; failures=$((failures + 1)); }
expect 3 "missing scene file" "$exe" --headless --frames 1 --data-dir "$tmp/data" --content "$tmp/bad" --scene-file /nonexistent.json

expect 0 "sandbox race, 7200 headless frames" "$exe" --headless --frames 7200 --data-dir "$tmp/data" --content "$content" --scene-file scenes/sandbox/course.json
grep -q "\[race\] Bot .* finished in place 1 after" "$tmp/out" || { echo "FAIL: the sandbox race logged no finish"; cat "$tmp/out"; failures=$((failures + 1)); }

exit $((failures > 0))
