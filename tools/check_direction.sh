#!/usr/bin/env bash
# The direction check: modules depend one way. Every quoted include of a module's source files is
# resolved to the module it names; an include of a module on the same floor or above fails the
# check, and so does an engine module including another engine module that its CMakeLists.txt
# does not link. Bramblet's own libraries (folders of games/rpg) are floors of their own inside
# the game, checked the same way; the program's files beside them may include any of them.
# Prints one line per offence and exits 1 when there is any.
#   usage: tools/check_direction.sh [ROOT]   (ROOT: the source tree, by default this repository)
set -euo pipefail
root=${1:-$(cd "$(dirname "$0")/.." && pwd)}

# Floors from the ground up; folders on one floor may not include each other.
floors=(
  "engine/lattice"
  "engine/core"
  "engine/gfx engine/audio"
  "engine/content engine/gui"
  "engine/plinth"
  "widgets"
  "rpg_framework"
  "games/rpg games/shooter games/words"
)

# Bramblet's libraries from the ground up, each a folder of games/rpg.
rpg_floors=(battle shell screens scenes fight enemies areas play)

declare -A floor_of
for i in "${!floors[@]}"; do
  for module in ${floors[$i]}; do
    floor_of[$module]=$i
  done
done

# Which of the folders given after the path holds the path, or nothing.
folder_of() {
  local path=$1 folder
  shift
  for folder in "$@"; do
    if [[ $path == "$folder"/* ]]; then
      echo "$folder"
      return
    fi
  done
}

declare -A rpg_floor_of
for i in "${!rpg_floors[@]}"; do
  rpg_floor_of[games/rpg/${rpg_floors[$i]}]=$i
done

# An include names a header from the include root of its module: the engine's folders and the
# games' are included from their parents, the others from the source root.
resolve() {
  local name=$1 base
  for base in engine "" games; do
    if [[ -f "$root/${base:+$base/}$name" ]]; then
      echo "${base:+$base/}$name"
      return
    fi
  done
}

# The engine targets a module's CMakeLists.txt links (`zin_module(NAME ... DEPS ...)`).
linked() {
  local file="$root/$1/CMakeLists.txt"
  if [[ -f $file ]]; then
    grep -o 'zin_[a-z_]*' "$file" | tail -n +2 | tr '\n' ' ' || true
  fi
}

offences=0
for module in ${floors[*]}; do
  [[ -d "$root/$module" ]] || continue
  deps=" $(linked "$module") "
  while IFS= read -r -d '' file; do
    rel=${file#"$root"/}
    while IFS=: read -r line name; do
      target=$(resolve "$name")
      [[ -n $target ]] || continue
      other=$(folder_of "$target" "${!floor_of[@]}")
      [[ -n $other ]] || continue
      if [[ $other == "$module" ]]; then
        if [[ $module == games/rpg ]]; then
          from=$(folder_of "$rel" "${!rpg_floor_of[@]}")
          to=$(folder_of "$target" "${!rpg_floor_of[@]}")
          if [[ -n $from && -n $to && $from != "$to" ]] && ((rpg_floor_of[$to] >= rpg_floor_of[$from])); then
            echo "$rel:$line: includes \"$name\" of $to, which is not below $from"
            offences=$((offences + 1))
          fi
        fi
        continue
      fi
      if ((floor_of[$other] >= floor_of[$module])); then
        echo "$rel:$line: includes \"$name\" of $other, which is not below $module"
        offences=$((offences + 1))
      elif [[ $module == engine/* && $other == engine/* && $deps != *" zin_${other#engine/} "* ]]; then
        echo "$rel:$line: includes \"$name\" of $other, which $module/CMakeLists.txt does not link"
        offences=$((offences + 1))
      fi
    done < <(grep -n '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "$file" |
             sed 's/^\([0-9]*\):[^"]*"\([^"]*\)".*/\1:\2/')
  done < <(find "$root/$module" -type f \( -name '*.h' -o -name '*.hpp' -o -name '*.c' -o -name '*.cpp' \) -print0 |
           sort -z)
done

if ((offences > 0)); then
  echo "$offences include(s) against the direction of the modules" >&2
  exit 1
fi
