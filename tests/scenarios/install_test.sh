#!/usr/bin/env bash
# `cmake --install` into a temporary prefix outside the source tree, then the installed game
# started headless: it must find its installed content by itself, with the desktop entry and
# the icon in their XDG places.
set -u
build="$1"
prefix=$(mktemp -d /tmp/rollrace-install.XXXXXX)
trap 'rm -rf "$prefix"' EXIT
fail=0

if ! cmake --install "$build" --prefix "$prefix" >"$prefix/install.log" 2>&1; then
  echo "FAIL: install"; cat "$prefix/install.log"; exit 1
fi
for f in bin/rollrace share/rollrace/content/scenes/index.json share/rollrace/content/audio/menu_music.ogg \
         share/rollrace/content/ui/coin.png share/applications/rollrace.desktop \
         share/icons/hicolor/scalable/apps/rollrace.svg share/icons/hicolor/256x256/apps/rollrace.png \
         share/doc/rollrace/copyright; do
  [ -e "$prefix/$f" ] || { echo "FAIL: $f is not installed"; fail=1; }
done
[ ! -e "$prefix/share/rollrace/content/audio/scores" ] || { echo "FAIL: the scores are installed"; fail=1; }
grep -q '^Exec=rollrace$' "$prefix/share/applications/rollrace.desktop" || { echo "FAIL: desktop entry"; fail=1; }
# The package declares the GL libraries the game opens at run time.
grep -q 'CPACK_DEBIAN_PACKAGE_DEPENDS ".*libgl1, libglx-mesa0' "$build/CPackConfig.cmake" ||
  { echo "FAIL: the package does not depend on libgl1 and libglx-mesa0"; fail=1; }

# Run from somewhere else, as a desktop launcher would.
out="$prefix/run.log"
(cd / && "$prefix/bin/rollrace" --headless --frames 240 --data-dir "$prefix/data" --log-level debug) >"$out" 2>&1
code=$?
if [ $code -ne 0 ]; then
  echo "FAIL: the installed game exited $code"; cat "$out"; fail=1
fi
grep -q "content folder $prefix/share/rollrace/content" "$out" || {
  echo "FAIL: the installed game did not use its installed content"; cat "$out"; fail=1; }
grep -q "scene 2 shown" "$out" || { echo "FAIL: the installed game did not reach the main menu"; cat "$out"; fail=1; }
! readelf -S "$prefix/bin/rollrace" | grep -q '\.debug_info' || { echo "FAIL: the installed binary keeps its debug information"; fail=1; }

# Content moved away: the installed game says where it looked, and never plays the build tree's.
mv "$prefix/share/rollrace/content" "$prefix/moved-content"
(cd / && "$prefix/bin/rollrace" --headless --frames 1 --data-dir "$prefix/data") >"$out" 2>&1
code=$?
[ $code -eq 3 ] && grep -q "no content in $prefix/share/rollrace/content" "$out" ||
  { echo "FAIL: the installed game without its content exited $code:"; cat "$out"; fail=1; }
exit $fail
