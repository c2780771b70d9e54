#!/usr/bin/env bash
# Writes the seeds of model_fuzz into corpus/model/: the model the generator
# makes of the small sources in model_sources/, unpacked and packed, and
# damaged copies of it (cut short, a bit flipped, another format's first line). Run it when the model
# format or the generator changes, and commit the output; with --check it
# compares the seeds with those committed instead (a test does).
#
#   tests/fuzz/make_model_seeds.sh [--check] GENERATOR
set -euo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
check=0
if [ "${1:-}" = --check ]; then
  check=1
  shift
fi
generator="$1"
sources="$here/model_sources"
corpus="$here/corpus/model"

out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
for form in --unpacked ""; do
  name=fixture
  [ -z "$form" ] && name=packed
  "$generator" --out "$out/$name.model" $form --dic "$sources/words.dic" \
    --pairs "$sources/pairs.greek" "$sources/pairs.greeklish" \
    --english "$sources/english.txt" >/dev/null
done

size=$(stat -c %s "$out/fixture.model")
head -c $((size - 100)) "$out/fixture.model" >"$out/truncated.model"
# Bit 4 of the middle byte.
middle=$((size / 2))
byte=$(od -An -tu1 -j "$middle" -N 1 "$out/fixture.model" | tr -d ' ')
cp "$out/fixture.model" "$out/flipped_bit.model"
printf "\\$(printf %03o $((byte ^ 16)))" |
  dd of="$out/flipped_bit.model" bs=1 seek="$middle" conv=notrunc status=none
{
  printf 'ZELT restore model 3\n'
  tail -c +22 "$out/fixture.model"
} >"$out/older_format.model"

if ((check)); then
  for f in "$out"/*.model; do
    cmp "$f" "$corpus/$(basename "$f")" ||
      { echo "corpus/model is out of date: run $0 GENERATOR" >&2; exit 1; }
  done
else
  mkdir -p "$corpus"
  cp "$out"/*.model "$corpus/"
fi
