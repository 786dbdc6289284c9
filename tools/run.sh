#!/usr/bin/env bash
# Sets everything up, builds, and runs one game: bramblet, glimmerfall or lexiflip.
# Extra arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")/.."

game=${1:-}
shift || true
case "$game" in
  bramblet)    exe=build/games/rpg/bramblet ;;
  glimmerfall) exe=build/games/shooter/glimmerfall ;;
  lexiflip)    exe=build/games/words/Lexiflip ;;
  *) echo "usage: $0 bramblet|glimmerfall|lexiflip [game arguments]" >&2; exit 2 ;;
esac

bash tools/setup.sh
bash tools/build.sh normal

if [[ ! -x "$exe" ]]; then
  echo "$game is not built yet in this version of the project: everything else was built, there is nothing to run."
  exit 0
fi
# Each game finds its data beside its executable and runs from that folder.
cd "$(dirname "$exe")"
exec "./$(basename "$exe")" "$@"
