#!/usr/bin/env bash
# The include check finds each kind of crossing in a small tree and passes a tree without one.
set -euo pipefail
check="$1"
tree="$(mktemp -d)"
trap 'rm -rf "$tree"' EXIT
mkdir -p "$tree"/engine/{core,physics,ui,platform/social} "$tree"/game/Race
printf '#include "engine/core/World.h"\n#include <vector>\n' >"$tree/engine/physics/Fine.cpp"
printf '#include "engine/platform/Screen.h"\n' >"$tree/engine/platform/social/Fine.cpp"
printf '#include "engine/ui/Text.h"\n#include <cstdint>\n#include "game/Race/Other.h"\n' >"$tree/game/Race/Fine.cpp"
"$check" "$tree" >/dev/null

printf '#include "game/Race/RaceManager.h"\n' >"$tree/engine/core/Up.h"
printf '#include "engine/ui/Canvas.h"\n' >"$tree/engine/physics/Higher.cpp"
printf '#include "engine/platform/haptics/Haptics.h"\n' >"$tree/engine/platform/social/Beside.cpp"
printf '#include <btBulletDynamicsCommon.h>\n#include <SDL.h>\n' >"$tree/game/Race/Library.cpp"
printf '#include "apps/rollrace/Options.h"\n' >"$tree/game/Race/App.cpp"
if out="$("$check" "$tree" 2>&1)"; then
  echo "a tree with crossings passed"; exit 1
fi
for want in "engine/core/Up.h:1: includes game/Race/RaceManager.h: the engine never includes" \
            "engine/physics/Higher.cpp:1: includes engine/ui/Canvas.h: physics is below ui" \
            "engine/platform/social/Beside.cpp:1: includes engine/platform/haptics/Haptics.h" \
            "game/Race/Library.cpp:1: includes btBulletDynamicsCommon.h: the game includes no library headers" \
            "game/Race/Library.cpp:2: includes SDL.h" \
            "game/Race/App.cpp:1: includes apps/rollrace/Options.h: the game includes engine and game headers only" \
            "6 includes cross a layer line"; do
  grep -qF "$want" <<<"$out" || { echo "missing: $want"; echo "$out"; exit 1; }
done
