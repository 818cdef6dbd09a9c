#!/usr/bin/env bash
# scripts/run.sh keeps a player's saved game through a rebuild of the starter
# content, and --reset keeps the old data root aside unchanged.
#   run_player_root_test.sh SOURCE_DIR BUILD_DIR ART_DIR
# BUILD_DIR holds bin/ (tova, contentc, ngh, famtool) and data/, the starter
# data root; the test plays a copy of it and never writes into BUILD_DIR.
set -euo pipefail
src=$1
build=$2
art=$3
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }

# A build of our own: the real programs and a copy of the starter data root.
mkdir -p "$tmp/build"
ln -s "$build/bin" "$tmp/build/bin"
cp -a "$build/data" "$tmp/build/data"
export TOVA_BUILD="$tmp/build" XDG_DATA_HOME="$tmp/xdg"
player="$tmp/xdg/tova"

printf 'console brondelvix\nticks 30\npress mode3\nticks 3\npress optsave\nticks 5\nprint funds\n' >"$tmp/save.txt"
printf 'ticks 5\nprint funds\n' >"$tmp/funds.txt"

funds_of() { grep '^state funds ' <<<"$1" || true; }
expect_funds() {
  local output=$1 want=$2 what=$3
  [ "$(funds_of "$output")" = "state funds $want" ] || fail "$what: funds '$(funds_of "$output")', expected $want"
}
# Every file with its digest and every link with its target, relative to $1.
manifest() {
  (cd "$1" && find . -mindepth 1 \( -type l -printf 'link %p -> %l\n' \) -o \( -type f -printf 'file %p ' \
    -exec sha256sum {} \; \) -o \( -type d -printf 'folder %p\n' \) | sed 's/  \.\/.*$//' | sort)
}

# The first run makes the player's data root and saves the change there.
out=$("$src/scripts/run.sh" --headless -house:1 --script "$tmp/save.txt")
expect_funds "$out" '$21,000' "the first run's save"
[ -d "$player/UserData" ] && [ ! -L "$player/UserData" ] || fail "UserData is not the player's own folder"
[ -d "$player/GameData" ] && [ ! -L "$player/GameData" ] || fail "GameData is not the player's own folder"
[ "$(readlink "$player/UIGraphics")" = "$tmp/build/data/UIGraphics" ] || fail "UIGraphics is not shared with the build"
[ ! -e "$tmp/build/data/UserData/Houses/House01.iff.~tmp" ] || fail "the save went into the build"
cmp -s "$build/data/UserData/Neighborhood.iff" "$tmp/build/data/UserData/Neighborhood.iff" ||
  fail "the save changed the build's neighbourhood"

# The content build makes lot 1 and the neighbourhood again over the starter
# data root, as after a change to their sources.
before_build=$(stat -c %i:%Y "$tmp/build/data/UserData/Neighborhood.iff")
sleep 1
(cd "$src/content" && "$build/bin/contentc" --out "$tmp/build/data" --art "$art" UserData/Houses/House01.lot >/dev/null)
(cd "$src/content" && cmake -DNGH="$build/bin/ngh" -DCONTENTC="$build/bin/contentc" -DFAMTOOL="$build/bin/famtool" \
  -DROOT="$tmp/build/data" -DART="$art" -DSOURCE="$src/content/UserData/Neighborhood.ngh" -P Neighborhood.cmake)
[ "$(stat -c %i:%Y "$tmp/build/data/UserData/Neighborhood.iff")" != "$before_build" ] ||
  fail "the rebuild did not make the neighbourhood again"
out=$(cd "$tmp/build/data" && "$build/bin/tova" --headless -house:1 --script "$tmp/funds.txt")
expect_funds "$out" '$20,000' "the rebuilt starter data root"

# The player's data root still holds the saved game.
out=$("$src/scripts/run.sh" --headless -house:1 --script "$tmp/funds.txt")
expect_funds "$out" '$21,000' "the player's data root after the rebuild"

# --reset keeps the old data root aside as it was and starts afresh.
kept=$(manifest "$player")
out=$("$src/scripts/run.sh" --reset --headless -house:1 --script "$tmp/funds.txt")
expect_funds "$out" '$20,000' "the data root after --reset"
asides=("$tmp"/xdg/tova-*)
[ ${#asides[@]} = 1 ] && [ -d "${asides[0]}" ] || fail "expected one data root kept aside, found: ${asides[*]}"
[[ $(basename "${asides[0]}") =~ ^tova-[0-9]{8}-[0-9]{6}$ ]] || fail "the kept data root's name ${asides[0]} is not dated"
[ "$(manifest "${asides[0]}")" = "$kept" ] || fail "the kept data root differs from the old one"
(cd "${asides[0]}" && "$build/bin/tova" --headless -house:1 --script "$tmp/funds.txt") >"$tmp/kept.txt"
expect_funds "$(cat "$tmp/kept.txt")" '$21,000' "the data root kept aside"

# --data plays in the data root it names, as it is.
out=$("$src/scripts/run.sh" --data "${asides[0]}" --headless -house:1 --script "$tmp/funds.txt")
expect_funds "$out" '$21,000' "--data"
echo "ok"
