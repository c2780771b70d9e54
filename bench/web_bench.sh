#!/usr/bin/env bash
# The page's figures in headless Chromium: the first visit's transfer, how
# soon a later visit (everything kept by the service worker) is interactive
# and can restore, restoring and conversion speed, and whether restoring
# about 1 MB of Greeklish gives zelt-cli's text:
#
#   bench/web_bench.sh [SITE_DIR] [ZELT_CLI] [GREEKLISH_DIR]
#
# defaults: build-web/site (tools/build-web.sh), build/src/cli/zelt-cli and
# the Greeklish sentence pairs bench/restore_score.sh reads.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
export ZELT_SITE="${1:-$here/build-web/site}"
export ZELT_CLI="${2:-$here/build/src/cli/zelt-cli}"
data="${3:-$here/../shared/greeklish}"
[ -d "$data" ] || data=/work/shared/greeklish
"$here/tools/deps.sh" chromium chromium-driver python3-selenium
exec /usr/bin/python3 "$here/bench/web_bench.py" "$data/train_para5.greeklish" \
  "$data/train_friends.greeklish"
