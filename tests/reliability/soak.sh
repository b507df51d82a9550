#!/usr/bin/env bash
# The long reliability suite over the programs of a build:
#   soak.sh BUILD RACES KILLS THROWS JOBS [SEED]
# The races are split into JOBS slices run side by side with the store kills and the throws;
# each program prints its own figures, and the races are summed over the slices at the end.
set -u
build=$1 races=$2 kills=$3 throws=$4 jobs=$5 seed=${6:-1}
bin=$build/tests/reliability
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
failed=0

per=$(((races + jobs - 1) / jobs))
first=$seed
pids=()
for ((j = 0; first < seed + races; j++)); do
  n=$((seed + races - first < per ? seed + races - first : per))
  "$bin/race_soak" --races "$n" --first-seed "$first" >"$tmp/races.$j" 2>&1 &
  pids+=($!)
  first=$((first + n))
done
"$bin/store_kill" --kills "$kills" --seed "$seed" >"$tmp/kill" 2>&1 &
pids+=($!)
"$bin/tunnelling" --throws "$throws" --seed "$seed" >"$tmp/throws" 2>&1 &
pids+=($!)
for pid in "${pids[@]}"; do wait "$pid" || failed=1; done

cat "$tmp"/races.* | grep -v '^race soak: ' || true
awk '/^race soak: / { r += $3; b += $9; f += $11; u += $13; t += substr($20, 2); s += $24 }
     END { printf "race soak: %d races (seeds %d to %d), %d broken; %d finishes, %d racers still racing at the end (%d races timed out), %d respawns\n",
                  r, '"$seed"', '"$seed"' + r - 1, b, f, u, t, s }' "$tmp"/races.*
cat "$tmp/kill" "$tmp/throws"
if [ "$failed" -ne 0 ]; then
  echo "soak: FAILED"
  exit 1
fi
echo "soak: everything held"
