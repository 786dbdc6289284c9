#!/usr/bin/env bash
# Sets everything up, builds one game with its data, and runs it: bramblet, glimmerfall or lexiflip.
# Extra arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")/.."

game=${1:-}
shift || true
case "$game" in
  bramblet)    target=bramblet;    exe=build/games/rpg/bramblet ;;
  glimmerfall) target=glimmerfall; exe=build/games/shooter/glimmerfall ;;
  lexiflip)    target=Lexiflip;    exe=build/games/words/Lexiflip ;;
  *) echo "usage: $0 bramblet|glimmerfall|lexiflip [game arguments]" >&2; exit 2 ;;
esac

bash tools/setup.sh
# The game and its data alone: the tests and benchmarks are the test command's to build.
bash tools/build.sh normal "$target"

# Each game finds its data beside its executable and runs from that folder.
cd "$(dirname "$exe")"
exec "./$(basename "$exe")" "$@"
