#!/usr/bin/env bash
# Word error rate of the restorer on lines held out of its own training files,
# the figures to choose weights and rules by (the dev_* sets only confirm):
#
#   bench/restore_heldout.sh [BUILD_DIR] [GREEKLISH_DIR] [WORK_DIR] [-- restore_score options]
#
# Every 10th line of each train_*.greek/.greeklish pair is held out; a model
# is built from the other lines with tools/make_restore_model.sh (same
# sources otherwise) into WORK_DIR, and restore_score measures it on each
# held-out part. The build needs -DZELT_BUILD_BENCH=ON.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$here/build}"
data="${2:-$here/../shared/greeklish}"
[ -d "$data" ] || data=/work/shared/greeklish
work="${3:-$build/heldout}"
shift $(($# < 3 ? $# : 3))
[ "${1:-}" = "--" ] && shift

mkdir -p "$work/train" "$work/held"
sets=()
for greek in "$data"/train_*.greek; do
  name="$(basename "$greek" .greek)"
  for side in greek greeklish; do
    awk -v out="$work/held/$name.$side" 'NR % 10 == 0 { print > out; next } { print }' \
      "$data/$name.$side" > "$work/train/$name.$side"
  done
  # The subtitles never accent a capital first letter: that accent is not compared.
  case "$name" in
    *friends*) sets+=(--capitals-unaccented "$work/held/$name") ;;
    *) sets+=("$work/held/$name") ;;
  esac
done

"$here/tools/make_restore_model.sh" "$build" "$work/train" "$work/heldout.model" >&2
cmake --build "$build" --target restore_score >&2
"$build/bench/restore_score" "$work/heldout.model" "${sets[@]}" \
  --speed "$work/train/train_para5.greeklish" "$@"
