#!/usr/bin/env bash
# The direction check: modules depend one way. Every include of a module's source files, quoted or
# in angle brackets, from the include roots or relative to the including file ("../"), is resolved
# to the module it names; an include of a module on the same floor or above fails the check, and
# so does an engine module including another engine module that its CMakeLists.txt does not link,
# or linking (its `zin_module` DEPS) one on its own floor or above.
# Bramblet's own libraries (folders of games/rpg) are floors of their own inside the game, checked
# the same way, and so are the libraries their CMakeLists.txt link; the program's files beside
# them may include any of them. The tests of a module (tests/<module>/, tests/games/rpg/<floor>/,
# and the fixtures of tests/games/rpg/support/<floor>/ that tests of several floors share) may
# include that module and what it may include, and their CMakeLists.txt link no Bramblet library
# above their floor.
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

# Bramblet's libraries from the ground up, each a folder of games/rpg and a target bramblet_<folder>.
rpg_floors=(battle shell screens scenes fight enemies areas play)

# Tests that reach above their folder's floor today, each until it moves to the folder of the
# highest module it includes (a test of what the front end spans, a fixture of a lower floor kept
# with the tests of a higher one): "file:included name". They are not reported; any other reach
# of the same files is.
waiting=(
  "tests/engine/gfx/device_loss_gl_test.cpp:content/tilemap.h"
  "tests/engine/gfx/device_loss_gl_test.cpp:gui/gui.h"
  "tests/engine/gfx/projection_gl_test.cpp:gui/gui.h"
  "tests/engine/gfx/window/window_services_gl_test.cpp:content/font.h"
  "tests/engine/gfx/window/window_services_gl_test.cpp:gui/gfx_seam.h"
  "tests/engine/content/sprite_gl_test.cpp:plinth/frame.h"
  "tests/engine/content/tilemap_test.cpp:plinth/frame.h"
)

declare -A floor_of rpg_floor_of is_waiting
for entry in "${waiting[@]}"; do
  is_waiting[$entry]=1
done
for i in "${!floors[@]}"; do
  for folder in ${floors[$i]}; do
    floor_of[$folder]=$i
  done
done
for i in "${!rpg_floors[@]}"; do
  rpg_floor_of[${rpg_floors[$i]}]=$i
done

# Sets `module` to the module holding a path of the tree (a test's path counts as the path it
# mirrors, without "tests/"; Bramblet's shared test fixtures, tests/games/rpg/support/<floor>/,
# count as that floor's tests) and `part` to its Bramblet library; either is empty when none does.
place() {
  local path=${1#tests/} folder under
  module= part=
  for folder in "${!floor_of[@]}"; do
    if [[ $path == "$folder"/* ]]; then
      module=$folder
      break
    fi
  done
  if [[ $module == games/rpg ]]; then
    under=games/rpg
    [[ $1 != tests/games/rpg/support/* ]] || under=games/rpg/support
    folder=${path#"$under"/}
    folder=${folder%%/*}
    if [[ -n $folder && -n ${rpg_floor_of[$folder]+set} && $path == "$under/$folder"/* ]]; then
      part=$folder
    fi
  fi
}

# Sets `target` to the file of the tree an include names, or to nothing. A quoted name is looked
# for beside the including file first; then, like an angle-bracket one, under the include roots:
# the engine's folders and the games' are included from their parents, the others from the source
# root, and the tests' own headers from tests/. The answers are kept, as most names are included
# many times.
declare -A resolved
resolve() {
  local file=$1 bracket=$2 name=$3 base key
  key="$in_tests$bracket$name"
  [[ $bracket == '<' ]] || key="${file%/*}/$key"
  if [[ -n ${resolved[$key]+set} ]]; then
    target=${resolved[$key]}
    return
  fi
  target=
  if [[ $bracket == '"' ]] && normalize "${file%/*}/$name" && [[ -f $root/$normal ]]; then
    target=$normal
  else
    for base in engine "" games ${in_tests:+tests}; do
      if normalize "${base:+$base/}$name" && [[ -f $root/$normal ]]; then
        target=$normal
        break
      fi
    done
  fi
  resolved[$key]=$target
}

# Sets `normal` to a relative path with its "." and ".." steps taken; fails when the path leaves
# the tree.
normalize() {
  local step
  local -a steps=() parts
  if [[ $1 != *./* ]]; then
    normal=$1
    return
  fi
  IFS=/ read -ra parts <<<"$1"
  for step in "${parts[@]}"; do
    case $step in
      "" | .) ;;
      ..)
        ((${#steps[@]} > 0)) || return 1
        unset 'steps[-1]'
        ;;
      *) steps+=("$step") ;;
    esac
  done
  local IFS=/
  normal="${steps[*]}"
}

offences=0
offend() {
  echo "$1"
  offences=$((offences + 1))
}

# The engine targets a module's CMakeLists.txt links (`zin_module(NAME ... DEPS ...)`), outside
# its comments and besides its own.
linked() {
  local file="$root/$1/CMakeLists.txt"
  if [[ -f $file ]]; then
    sed 's/#.*//' "$file" | grep -o 'zin_[a-z_]*' | grep -v -x -e zin_module -e "zin_${1#engine/}" | tr '\n' ' ' || true
  fi
}

# Checks every include of the files under one folder of the tree: a module's sources (`in_tests`
# empty), which may include only what is below them, or its tests, which may include it too.
check_includes() {
  local folder=$1 from from_part deps line file last_file= bracket name other to shown beyond
  [[ -d $root/$folder ]] || return 0
  place "$folder/"
  from=$module
  deps=" $(linked "$from") "
  beyond="not below"
  [[ -z $in_tests ]] || beyond="not on or below"
  while IFS= read -r line; do
    [[ $line =~ ^([^:]*):([0-9]*):[^\"\<]*([\"\<])([^\">]*) ]] || continue
    file=${BASH_REMATCH[1]#"$root"/} bracket=${BASH_REMATCH[3]} name=${BASH_REMATCH[4]}
    line=${BASH_REMATCH[2]}
    if [[ $file != "$last_file" ]]; then
      place "$file"
      from_part=$part last_file=$file
    fi
    resolve "$file" "$bracket" "$name"
    [[ -n $target ]] || continue
    place "$target"
    other=$module to=$part
    [[ -n $other ]] || continue
    [[ -z ${is_waiting[$file:$name]+set} ]] || continue
    if [[ $bracket == '"' ]]; then shown="\"$name\""; else shown="<$name>"; fi
    if [[ $other == "$from" ]]; then
      if [[ -n $from_part && -n $to && $to != "$from_part" ]] &&
        ((rpg_floor_of[$to] > rpg_floor_of[$from_part])); then
        offend "$file:$line: includes $shown of games/rpg/$to, which is $beyond games/rpg/$from_part"
      fi
      continue
    fi
    if ((floor_of[$other] >= floor_of[$from])); then
      offend "$file:$line: includes $shown of $other, which is $beyond $from"
    elif [[ $from == engine/* && $other == engine/* && $deps != *" zin_${other#engine/} "* ]]; then
      offend "$file:$line: includes $shown of $other, which $from/CMakeLists.txt does not link"
    fi
  done < <(grep -rn -E '^[[:space:]]*#[[:space:]]*include[[:space:]]*["<]' \
             --include='*.h' --include='*.hpp' --include='*.c' --include='*.cpp' "$root/$folder" |
           LC_ALL=C sort -t: -k1,1 -k2,2n)
}

# Checks the engine targets an engine module's CMakeLists.txt names outside its comments, besides
# its own: each a module on a floor below it.
check_engine_links() {
  local folder=$1 file="$1/CMakeLists.txt" line lib other
  [[ -f $root/$file ]] || return 0
  while IFS=: read -r line lib; do
    other=engine/${lib#zin_}
    [[ $other != "$folder" && -n ${floor_of[$other]+set} ]] || continue
    if ((floor_of[$other] >= floor_of[$folder])); then
      offend "$file:$line: links $lib of $other, which is not below $folder"
    fi
  done < <(sed 's/#.*//' "$root/$file" | grep -n -o -E 'zin_[a-z_]+')
}

# Checks the Bramblet libraries one CMakeLists.txt of a floor's folder names outside its comments:
# none above the floor.
check_links() {
  local floor=$1 file=$2 line lib
  [[ -f $root/$file ]] || return 0
  while IFS=: read -r line lib; do
    lib=${lib#bramblet_}
    [[ -n ${rpg_floor_of[$lib]+set} ]] || continue
    if ((rpg_floor_of[$lib] > rpg_floor_of[$floor])); then
      offend "$file:$line: links bramblet_$lib of games/rpg/$lib, which is above games/rpg/$floor"
    fi
  done < <(sed 's/#.*//' "$root/$file" | grep -n -o -E 'bramblet_[a-z_]+')
}

in_tests=
for folder in ${floors[*]}; do
  check_includes "$folder"
done
for folder in ${floors[*]}; do
  [[ $folder != engine/* ]] || check_engine_links "$folder"
done
for floor in "${rpg_floors[@]}"; do
  check_links "$floor" "games/rpg/$floor/CMakeLists.txt"
done
in_tests=yes
for folder in ${floors[*]}; do
  check_includes "tests/$folder"
done
for floor in "${rpg_floors[@]}"; do
  check_links "$floor" "tests/games/rpg/$floor/CMakeLists.txt"
done

if ((offences > 0)); then
  echo "$offences include(s) or link(s) against the direction of the modules" >&2
  exit 1
fi
