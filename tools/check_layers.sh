#!/usr/bin/env bash
# Checks that each folder of src/ (and tools/) includes only the layers below
# it, as doc/architecture.md draws them, and that only the window includes Qt.
# Prints each include that breaks the rule and fails when there is one.
set -euo pipefail
cd "$(dirname "$0")/.."

# What each folder may include besides itself (and the generated version.h).
declare -A below=(
  [engine]=""
  [restore]="engine"
  [schemes]="engine"
  [files]="engine"
  [data]="files schemes restore engine"
  [cli]="data files schemes restore engine"
  [ui]="data files schemes restore engine"
  # The model builder's library, tools/restore_model/, is included by its folder's name.
  [tools]="restore_model data files schemes restore engine"
)

status=0
fail() {
  echo "$1" >&2
  status=1
}

for dir in src/*/ tools/; do
  layer=$(basename "$dir")
  if [[ ! -v below[$layer] ]]; then
    fail "$dir: a folder with no place among the layers; give it one in $0"
    continue
  fi
  allowed=" $layer ${below[$layer]} "
  while IFS=: read -r file line text; do
    [[ $text =~ \"([^\"]*)\" ]] && target=${BASH_REMATCH[1]}
    if [[ $target == version.h ]]; then continue; fi
    if [[ $target != */* ]]; then
      fail "$file:$line: \"$target\": include by its folder, as \"<folder>/$target\""
      continue
    fi
    used=${target%%/*}
    if [[ $allowed != *" $used "* ]]; then
      fail "$file:$line: $layer may not include $used/ (\"$target\")"
    fi
  done < <(git ls-files -- "$dir" | grep -E '\.(h|cpp)$' | xargs -r grep -Hn -E '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' || true)
  if [[ $layer != ui ]]; then
    while IFS= read -r hit; do
      fail "$hit: only src/ui/ includes Qt"
    done < <(git ls-files -- "$dir" | grep -E '\.(h|cpp)$' | xargs -r grep -Hn -E '^[[:space:]]*#[[:space:]]*include[[:space:]]*<Q' || true)
  fi
done

if ((status == 0)); then echo "Layers: every include goes to a layer below."; fi
exit "$status"
