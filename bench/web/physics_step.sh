#!/usr/bin/env bash
# The physics step of the course benchmark compiled to wasm (run by node) against the native one:
# runs CoursePhysicsStep of bench/game natively, then in wasm, then natively again (so a change of
# machine load shows), and prints wasm / native per racer count (target: at most 1.6).
# Usage: bench/web/physics_step.sh NATIVE_BUILD WEB_BUILD   (make web-bench)
set -euo pipefail
native=$1/bench/game/game_bench
wasm=$2/bench/game/game_bench.js
filter=--benchmark_filter=CoursePhysicsStep
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}

steps() { grep -oE 'course, [0-9]+ racers: physics step [0-9.]+ us' | awk '{print $2, $6}'; }
echo "native ($native)"
"$native" $filter | tee /dev/stderr | steps >/tmp/rollrace-native-$$.txt
echo "wasm ($wasm, node $(node --version))"
# Node's fetch cannot load a file path; Emscripten 3.1.6 reads the wasm file itself without it.
(cd "$(dirname "$wasm")" && node --no-experimental-fetch "$(basename "$wasm")" $filter) | tee /dev/stderr | steps >/tmp/rollrace-wasm-$$.txt
echo "native again"
"$native" $filter | steps >/tmp/rollrace-native2-$$.txt
echo
join /tmp/rollrace-native-$$.txt /tmp/rollrace-wasm-$$.txt | join - /tmp/rollrace-native2-$$.txt |
  awk '{ n = ($2 + $4) / 2; r = $3 / n;
         printf "course, %s racers: physics step native %.1f us (runs %.1f, %.1f), wasm %.1f us, wasm / native %.2f (target 1.6: %s)\n",
                $1, n, $2, $4, $3, r, r <= 1.6 ? "met" : "MISSED" }'
rm -f /tmp/rollrace-native-$$.txt /tmp/rollrace-wasm-$$.txt /tmp/rollrace-native2-$$.txt
