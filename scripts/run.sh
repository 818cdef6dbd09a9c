#!/usr/bin/env bash
# Builds everything on a fresh machine and starts the game in the player's own
# data root, $XDG_DATA_HOME/tova (~/.local/share/tova when unset), so that a
# rebuild never touches a saved game:
#   run.sh [--reset] [game arguments...]   the player's data root
#   run.sh --data DIR [game arguments...]  any installed data root, as it is
# The first run makes the player's data root from the built starter data root:
# UserData/ (the saved neighbourhood, lots, families and pictures) and
# GameData/ (which the game writes its light-map cache and tuning into) are
# copied; every other folder only holds content the game reads, and is a link
# to the build's, so a rebuild's pictures, fonts and sounds reach the player.
# Later runs use the folder as it stands. --reset first moves it aside as
# tova-YYYYMMDD-HHMMSS and makes a fresh one.
# The other arguments go to the game (its switches, such as -w or -r1024x768).
# TOVA_BUILD=DIR plays the programs and starter data already built in DIR
# (DIR/bin, DIR/data) without installing or building anything.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
usage() { echo "usage: run.sh [--reset | --data DATA_ROOT] [game arguments...]" >&2; exit 2; }

data=""
reset=0
case "${1:-}" in
  --data)
    [ $# -ge 2 ] || usage
    # An empty name would quietly play the player's own data root instead.
    if [ -z "$2" ]; then echo "run.sh: --data needs a data root; an empty name names none." >&2; exit 2; fi
    if [ ! -d "$2" ]; then echo "run.sh: the data root $2 is not a folder." >&2; exit 1; fi
    data=$2; shift 2 ;;
  --reset) reset=1; shift ;;
esac

if [ -n "${TOVA_BUILD:-}" ]; then
  build=$(cd "$TOVA_BUILD" && pwd)
else
  build="$root/build/release"
  "$root/scripts/setup.sh"
  "$root/scripts/build.sh" release
fi
bin="$build/bin"
starter="$build/data"

# Folders of the data root the player's game writes into: copied, never shared.
is_player_folder() { [ "$1" = UserData ] || [ "$1" = GameData ]; }

# Points the player's data root's links at the build's read-only folders; a
# folder the player's root holds for real is left alone.
link_shared() {
  local player=$1 entry name
  for entry in "$starter"/*; do
    name=$(basename "$entry")
    [ -d "$entry" ] && ! is_player_folder "$name" || continue
    if [ -L "$player/$name" ] || [ ! -e "$player/$name" ]; then
      ln -sfn "$entry" "$player/$name"
    fi
  done
}

# Makes the player's data root in a temporary folder beside it, renamed into
# place only when whole: a run cut short never leaves half a data root.
make_player_root() {
  local player=$1 fresh="$1.~new" entry name
  rm -rf "$fresh"
  mkdir -p "$fresh"
  for entry in "$starter"/* "$starter"/.[!.]*; do
    [ -e "$entry" ] || continue
    name=$(basename "$entry")
    if [ ! -d "$entry" ] || is_player_folder "$name"; then cp -a "$entry" "$fresh/"; fi
  done
  mv "$fresh" "$player"
}

if [ -z "$data" ]; then
  data="${XDG_DATA_HOME:-$HOME/.local/share}/tova"
  if [ ! -f "$starter/GameData/Scenario.zdv" ]; then
    echo "run.sh: no starter data root at $starter" >&2
    exit 1
  fi
  if [ "$reset" = 1 ] && [ -e "$data" ]; then
    aside="$data-$(date +%Y%m%d-%H%M%S)"
    n=1
    while [ -e "$aside" ]; do aside="$data-$(date +%Y%m%d-%H%M%S)-$n"; n=$((n + 1)); done
    mv "$data" "$aside"
    echo "run.sh: the old data root is kept as $aside" >&2
  fi
  if [ ! -e "$data" ]; then
    mkdir -p "$(dirname "$data")"
    make_player_root "$data"
    echo "run.sh: made the player's data root $data from $starter" >&2
  fi
  link_shared "$data"
fi

# The game runs in its data root (the working folder).
cd "$data"
exec "$bin/tova" "$@"
