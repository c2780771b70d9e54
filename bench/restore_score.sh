#!/usr/bin/env bash
# Word error rate of the Greek-spelling restorer on the development sets (never
# trained on), its speed, load time and memory:
#
#   bench/restore_score.sh [BUILD_DIR] [GREEKLISH_DIR]
#
# The build needs -DZELT_BUILD_BENCH=ON. Speed is measured on the training
# text (about 1 MB of Greeklish), restored with a fresh cache; speed and load
# time are given as wall-clock and CPU time (the machine may be shared).
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$here/build}"
data="${2:-$here/../shared/greeklish}"
[ -d "$data" ] || data=/work/shared/greeklish
cmake --build "$build" --target restore_score
"$build/bench/restore_score" "$here/data/restore/restore.model" \
  "$data/dev_para5_test" --capitals-unaccented "$data/dev_friends_test" \
  --speed "$data/train_para5.greeklish" --speed "$data/train_friends.greeklish"
