#!/usr/bin/env bash
# The content build's record of its outputs (cmake/ContentOutputs.cmake): an
# output a step no longer makes leaves the folder, and nothing else does (the
# game's saves, a file written since the build made it, another step's
# outputs, a link).
#   content_outputs_test.sh SOURCE_DIR
set -euo pipefail
script=$1/cmake/ContentOutputs.cmake
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
root=$tmp/data
records=$tmp/records

fail() { echo "FAIL: $*" >&2; exit 1; }
expect_gone() { [ ! -e "$root/$1" ] || fail "$2: $1 is still there"; }
expect_kept() { [ -e "$root/$1" ] || fail "$2: $1 was removed"; }
# One run of a step: its mark, the files it writes, its record.
step() {
  local name=$1 whole=$2 folders=$3 f
  shift 3
  cmake -DMODE=begin -DNAME="$name" -DRECORDS="$records" -P "$script"
  for f in "$@"; do mkdir -p "$(dirname "$root/$f")"; echo "$name" >"$root/$f"; done
  cmake -DMODE=end -DNAME="$name" -DRECORDS="$records" -DROOT="$root" -DWHOLE="$whole" -DFOLDERS="$folders" -P "$script"
}
# A file older than any mark to come, as one an older build left.
old_file() { mkdir -p "$(dirname "$root/$1")"; echo old >"$root/$1"; touch -d '2020-01-01' "$root/$1"; }

# A build folder from an older checkout, no record yet: the content step
# removes what it did not make, but never what lies in the game's folders.
old_file "Textures/b002fa_swlgt_plain.bmp"
old_file "UserData/Characters/User00011.iff"
old_file "GameData/Options.cfg"
old_file "Spaced Folder/old picture.png"
step textures OFF Textures "Textures/apron.bmp"
step content ON "" "Textures/b001fa_lgt.bmp" "UserData/Houses/House01.iff" "UserData/Houses/House02.iff" \
  "GameData/lightmap.dat" "Res/text.iff" "Spaced Folder/picture.png"
expect_gone "Textures/b002fa_swlgt_plain.bmp" "first record"
expect_gone "Spaced Folder/old picture.png" "first record"
expect_kept "UserData/Characters/User00011.iff" "first record"
expect_kept "GameData/Options.cfg" "first record"
expect_kept "Textures/apron.bmp" "first record (another step's output)"
expect_kept "Spaced Folder/picture.png" "first record"
grep -qx "Textures/b001fa_lgt.bmp" "$records/content.outputs" || fail "the record misses a written file"
grep -qx "Spaced Folder/picture.png" "$records/content.outputs" || fail "the record misses a name with a space"

# The game saves over one of the build's houses and writes a family of its
# own; a link points out of the folder.
sleep 1
echo saved >"$root/UserData/Houses/House02.iff"
echo mine >"$root/UserData/Characters/User00012.iff"
echo outside >"$tmp/outside.txt"
ln -s "$tmp/outside.txt" "$root/Res/link.txt"

# The next build no longer makes the skin, the lot-two house, the text file:
# the skin and the text go, the saved house, the player's family and the
# texture step's output stay.
step content ON "" "Textures/b001fa_lgt.bmp" "UserData/Houses/House01.iff" "GameData/lightmap.dat" \
  "Spaced Folder/picture.png"
expect_gone "Res/text.iff" "second record"
expect_kept "Textures/b001fa_lgt.bmp" "second record"
expect_kept "UserData/Houses/House02.iff" "second record (saved over since the build)"
expect_kept "UserData/Characters/User00012.iff" "second record (the player's own)"
expect_kept "UserData/Characters/User00011.iff" "second record"
expect_kept "Textures/apron.bmp" "second record (another step's output)"
[ -L "$root/Res/link.txt" ] && [ -e "$tmp/outside.txt" ] || fail "second record: the link or its target was removed"
grep -qx "UserData/Houses/House02.iff" "$records/content.outputs" && fail "the record still lists a file not written"

# A step of one folder only removes its own old outputs.
step textures OFF Textures "Textures/towel.bmp"
expect_gone "Textures/apron.bmp" "texture step"
expect_kept "Textures/b001fa_lgt.bmp" "texture step (the content step's output)"

# A record naming a path out of the folder removes nothing there.
printf '../outside.txt\n/%s\n' "$tmp/outside.txt" >"$records/content.outputs"
touch -d '2020-01-01' "$tmp/outside.txt"
step content ON "" "Textures/b001fa_lgt.bmp"
[ -e "$tmp/outside.txt" ] || fail "a record's path out of the folder was followed"
echo "ok"
