#!/usr/bin/env bash
# The windowed game on a machine whose sound device is missing or cannot be opened: it runs
# silent with one warning of its own (none of ALSA's) and ends normally.
set -u
game="$1"
content="$2"
fail=0
out=$(mktemp)
trap 'rm -f "$out"' EXIT

for driver in alsa nosuchdriver; do
  SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=$driver "$game" --content "$content" --frames 5 \
    --data-dir "$(dirname "$out")/rollrace-app-life-$$" >"$out" 2>&1
  code=$?
  if [ $code -ne 0 ]; then
    echo "FAIL ($driver): exit $code"; cat "$out"; fail=1
  fi
  if grep -q "ALSA lib" "$out"; then
    echo "FAIL ($driver): ALSA printed its own errors"; cat "$out"; fail=1
  fi
  warnings=$(grep -c "no sound" "$out")
  # An unknown driver never opens; ALSA opens where the machine has a sound card.
  if [ "$warnings" -gt 1 ] || { [ "$driver" = nosuchdriver ] && [ "$warnings" -ne 1 ]; }; then
    echo "FAIL ($driver): $warnings sound warnings, expected one"; cat "$out"; fail=1
  fi
done
rm -rf "$(dirname "$out")/rollrace-app-life-$$"
exit $fail
