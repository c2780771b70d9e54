#!/usr/bin/env bash
# The page's tests in headless Chromium (Debian's, driven by its chromedriver),
# against zelt-cli:
#
#   web/tests/run.sh [SITE_DIR] [ZELT_CLI]
#
# defaults: build-web/site (tools/build-web.sh) and build/src/cli/zelt-cli.
set -euo pipefail
here="$(cd "$(dirname "$0")/../.." && pwd)"
export ZELT_SITE="${1:-$here/build-web/site}"
export ZELT_CLI="${2:-$here/build/src/cli/zelt-cli}"
export ZELT_SOURCE="$here"
"$here/tools/deps.sh" chromium chromium-driver python3-selenium
# Debian's selenium, whatever python3 comes first on PATH.
exec /usr/bin/python3 "$here/web/tests/page_test.py" "${@:3}"
