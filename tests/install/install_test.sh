#!/bin/sh
# Installs the build into a temporary prefix and plays a level with the
# installed game, run from elsewhere, so it must find its assets from bin/.
# usage: install_test.sh BUILD_DIR
set -eu
build=$1
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null
for f in bin/tether share/tether/assets/layouts share/applications/tether.desktop \
         share/icons/hicolor/scalable/apps/tether.svg; do
  [ -e "$prefix/$f" ] || { echo "not installed: $f"; exit 1; }
done
grep -q '^Exec=tether$' "$prefix/share/applications/tether.desktop"
cd "$prefix"
out=$(printf 'set VulcanLoad_Phase.lvlSelected 1\nload Phase_Cave\nrun 1\ndump\n' |
      env -u TETHER_ASSETS "$prefix/bin/tether" --headless --store "$prefix/s.db")
case $out in
  *'"scene":"Phase_Cave"'*'Goal_Area'*|*'Goal_Area'*'"scene":"Phase_Cave"'*) ;;
  *) echo "the installed game did not load level 1:"; echo "$out" | head -c 600; exit 1 ;;
esac
echo "installed into $prefix and played level 1"
