#!/usr/bin/env bash
# Rebuilds data/restore/restore.model, the restorer's model, from its sources:
# the Greek word forms of Debian's hunspell-el, the training sentence pairs in
# shared/greeklish (never its dev_* sets), Greek as forums and chats write it
# (tools/restore_model/chat.greek, our own sentences), the Greek help pages of
# libreoffice-help-el (word frequencies) and the English words of wamerican.
# Same sources, same bytes.
#
#   tools/make_restore_model.sh [BUILD_DIR] [GREEKLISH_DIR] [OUT]
#
# OUT (default data/restore/restore.model) lets bench/restore_heldout.sh build
# from part of the training files with exactly these sources.
set -euo pipefail

here="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$here/build}"
pairs="${2:-$here/../shared/greeklish}"
[ -d "$pairs" ] || pairs=/work/shared/greeklish
out="${3:-$here/data/restore/restore.model}"

"$here/tools/deps.sh" hunspell-el wamerican libreoffice-help-el
cmake --build "$build" --target zelt-restore-model

"$build/tools/restore_model/zelt-restore-model" \
  --out "$out" \
  --dic /usr/share/hunspell/el_GR.dic \
  --pairs "$pairs/train_para5.greek" "$pairs/train_para5.greeklish" \
  --pairs "$pairs/train_friends.greek" "$pairs/train_friends.greeklish" \
  --pairs "$pairs/train_europarl.greek" "$pairs/train_europarl.greeklish" \
  --sentences "$here/tools/restore_model/chat.greek" \
  --html /usr/share/libreoffice/help/el \
  --english /usr/share/dict/american-english | head -n 1
