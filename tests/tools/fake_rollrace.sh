#!/bin/sh
# Stands in for `rollrace --headless --race` in the balancing tool's test: the seed picks what
# comes back. 1 and 2: a race of three; 3: one racer who never finishes, stuck until the time
# limit; 4: the game fails; 5: a result that is not JSON; 6: the racers' names need quoting in
# CSV. Each race "records" itself where --record says.
seed=0; world=0; result=""; record=""
while [ $# -gt 0 ]; do
  case "$1" in
    --seed) seed=$2; shift ;;
    --world) world=$2; shift ;;
    --result) result=$2; shift ;;
    --record) record=$2; shift ;;
  esac
  shift
done
[ -n "$record" ] && printf 'replay of seed %s' "$seed" > "$record"
case "$seed" in
  1) printf '{"seed":1,"world":%s,"slot":0,"racers":[{"name":"Player","isPlayer":true,"position":0,"time":40,"respawns":1},{"name":"Bot 1","isPlayer":false,"position":1,"time":50,"respawns":0},{"name":"Bot 2","isPlayer":false,"position":2,"time":60,"respawns":2}],"frames":4000,"game_seconds":66.6,"wall_seconds":0.1,"extra":{"ignored":true}}' "$world" > "$result" ;;
  2) printf '{"seed":2,"world":%s,"racers":[{"name":"Bot 1","isPlayer":false,"position":0,"time":70},{"name":"Player","isPlayer":true,"position":2,"time":90,"respawns":3,"slot":1},{"name":"Bot 2","isPlayer":false,"position":1,"time":80}],"frames":6000,"game_seconds":100,"wall_seconds":0.1}' "$world" > "$result" ;;
  3) printf '{"seed":3,"world":%s,"timed_out":true,"racers":[{"name":"Player","isPlayer":true,"position":0,"time":45,"slot":0},{"name":"Bot 1","isPlayer":false,"position":-1,"time":0,"respawns":9,"longest_stall":30},{"name":"Bot 2","isPlayer":false,"position":1,"time":55}]}' "$world" > "$result" ;;
  4) echo "content error: somewhere" >&2; exit 3 ;;
  5) printf 'not a result' > "$result" ;;
  6) printf '{"racers":[{"name":"Bot \\"Quick\\", Jr.","isPlayer":false,"position":0,"time":41},{"name":"Player","isPlayer":true,"time":99}]}' > "$result" ;;
esac
exit 0
