#!/usr/bin/env bash
# zelt-cli -R where it starts and where its memory goes: the time of a
# one-line run (mostly loading the model), and the peak memory (GNU time's
# maximum resident set) and speed on 50 MB of Greeklish and on one line of
# 40 MB of words that are all different (no word is looked up twice). The
# inputs are made here, from the training sentences (the 50 MB) and from a
# counter spelled in syllables (the line).
#
#   bench/restore_startup.sh [BUILD_DIR] [GREEKLISH_DIR]
#
# Targets: a one-line run in 20 ms, at most 100 MB of memory on any input.
# Set ZELT_BENCH_KEEP=DIR to keep the inputs there; RUNS (default 20) one-line runs.
# The model is unpacked into a cache of the benchmark's own: the first run,
# timed apart, makes it; the others use it, as every run after a user's first does.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$here/build}"
data="${2:-$here/../shared/greeklish}"
[ -d "$data" ] || data=/work/shared/greeklish
runs=${RUNS:-20}
cli="$build/src/cli/zelt-cli"
work=${ZELT_BENCH_KEEP:-$(mktemp -d)}
mkdir -p "$work"
[ -n "${ZELT_BENCH_KEEP:-}" ] || trap 'rm -rf "$work"' EXIT
command -v /usr/bin/time >/dev/null || { echo "needs GNU time (Debian: time)" >&2; exit 1; }

cmake --build "$build" --target zelt-cli >/dev/null

# One line, RUNS times: the best and the median wall-clock time.
printf 'kalimera se olous, ti kaneis;\n' >"$work/line.txt"
export XDG_CACHE_HOME="$work/cache"
rm -rf "$XDG_CACHE_HOME"
start=$EPOCHREALTIME
"$cli" -R "$work/line.txt" >/dev/null
end=$EPOCHREALTIME
awk -v s="$start" -v e="$end" 'BEGIN { printf "first run, unpacking the model: %.0f ms\n", (e - s) * 1000 }'
times=()
for ((i = 0; i < runs; ++i)); do
  start=$EPOCHREALTIME
  "$cli" -R "$work/line.txt" >/dev/null
  end=$EPOCHREALTIME
  times+=("$(awk -v s="$start" -v e="$end" 'BEGIN { printf "%.1f", (e - s) * 1000 }')")
done
sorted=$(printf '%s\n' "${times[@]}" | sort -n)
best=$(head -n 1 <<<"$sorted")
median=$(sed -n "$(((runs + 1) / 2))p" <<<"$sorted")
echo "one-line run: best ${best} ms, median ${median} ms of ${runs} (target 20 ms)"

# 50 MB of the training sentences, over and over.
if [ ! -s "$work/50mb.txt" ]; then
  : >"$work/50mb.txt"
  while [ "$(stat -c %s "$work/50mb.txt")" -lt 50000000 ]; do
    cat "$data"/train_*.greeklish >>"$work/50mb.txt"
  done
  truncate -s 50000000 "$work/50mb.txt"
fi
# One line of 40 MB: word n is n written in base 96 as syllables (a
# consonant of 16 and a vowel of 6 a digit), so no two are alike.
if [ ! -s "$work/line40mb.txt" ]; then
  awk 'BEGIN {
    c = "bdfgklmnprstvxzc"; v = "aeiouy"; size = 0
    for (n = 0; size < 40000000; ++n) {
      w = ""; k = n
      do { d = k % 96; w = w substr(c, int(d / 6) + 1, 1) substr(v, d % 6 + 1, 1); k = int(k / 96) } while (k > 0)
      printf "%s ", w; size += length(w) + 1
    }
  }' >"$work/line40mb.txt"
fi

for input in 50mb.txt line40mb.txt; do
  bytes=$(stat -c %s "$work/$input")
  /usr/bin/time -f "%e %U %M" -o "$work/time.txt" "$cli" -R "$work/$input" >/dev/null
  read -r wall user kb <"$work/time.txt"
  awk -v name="$input" -v b="$bytes" -v w="$wall" -v u="$user" -v kb="$kb" 'BEGIN {
    printf "%s: %.1f MB in %.1f s (%.1f s of CPU, %.1f MB/s of CPU), peak memory %.1f MB (target 100 MB)\n",
      name, b / 1e6, w, u, (u > 0 ? b / 1e6 / u : 0), kb / 1024
  }'
done
