#!/usr/bin/env bash
# Big inputs through zelt-cli (not run by CI): time and peak memory of
#   a 1 GB Windows-1253 Greek text in each mode,
#   a 200 MB text without any line end,
#   a scheme file of 1,000,000 lines.
# Needs a Release build in build-rel, python3 and GNU time (Debian: time).
# Usage: bench/big_input.sh [MB of the big text, default 1000]
set -euo pipefail
cd "$(dirname "$0")/.."
mb=${1:-1000}
cli=$(realpath "${ZELT_CLI:-build-rel/src/cli/zelt-cli}")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

python3 - "$work" "$mb" <<'PY'
import random, sys
work, mb = sys.argv[1], int(sys.argv[2])
words = ("και το της η ο να που θα με στο για είναι καλημέρα θάλασσα ουρανός μπαμπάς "
         "ντομάτα άγγελος αγκάθι ψωμί ξένος χαρά Θεσσαλονίκη Χανιά Ψαρά Ξάνθη ευχαριστώ "
         "αυτοκίνητο σπίτι δρόμος πόλη χωριό βιβλίο σχολείο ελευθερία ΑΘΗΝΑ Ελλάδα ώρα").split()
rng = random.Random(11)
block = []
n = 0
while n < 4_000_000:  # a 4 MB block, repeated
    line = " ".join(rng.choice(words) for _ in range(rng.randint(6, 18)))
    block.append(line)
    n += len(line) + 2
data = ("\r\n".join(block) + "\r\n").encode("cp1253")
with open(f"{work}/big.txt", "wb") as f:
    for _ in range(mb * 1_000_000 // len(data) + 1):
        f.write(data)
with open(f"{work}/oneline.txt", "wb") as f:
    f.write(data.replace(b"\r\n", b" ")[: 4_000_000] * 50)  # 200 MB, no line end
gr48 = "ABGDEZHUIKLMNJOPRSTYFXCVabgdezhuiklmnjoprstyfxcv"
lat52 = "ΑΒΨΔΕΦΓΗΙΞΚΛΜΝΟΠ_ΡΣΤΘΩ_ΧΥΖαβψδεφγηιξκλμνοπ_ρστθω_χυζ"
first = f"[*]Big\n[1]{gr48}\n[2]{lat52}\n[3]θ-th χ-ch ψ-ps ξ-ks ου-ou μπ-mp\n[4]th-θ ch-χ ps-ψ ks-ξ\n"
with open(f"{work}/ZELT.INI", "w", encoding="utf-8") as f:
    f.write(first)
with open(f"{work}/BIG.INI", "w", encoding="utf-8") as f:
    f.write(first)
    for i in range(1_000_000 // 5 - 1):
        f.write(f"[*]Scheme {i}\n[1]{gr48}\n[2]{lat52}\n[3]θ-th\n[4]th-θ\n")
PY

run() {
  local name=$1
  shift
  /usr/bin/time -f "%e %U %S %M %x" -o "$work/time" "$@" >/dev/null 2>"$work/err" || true
  read -r secs user sys kb status <"$work/time"
  printf '%-48s exit %s %7.2f s wall %7.2f s cpu  peak %6d MB\n' "$name" "$status" "$secs" \
    "$(echo "$user + $sys" | bc -l)" $((kb / 1024))
}

echo "big text: $(stat -c %s "$work/big.txt") bytes; one line: $(stat -c %s "$work/oneline.txt") bytes;" \
  "scheme file: $(wc -l <"$work/BIG.INI") lines"
cd "$work"
run "1 GB, mode 1 (-g)" "$cli" big.txt
run "1 GB, mode 2 (-G)" "$cli" -G big.txt
run "1 GB, mode 3 (-s 1)" "$cli" -s 1 big.txt
run "1 GB, mode 4 (-G -s 1)" "$cli" -G -s 1 big.txt
run "1 GB, mode 1 with -H -d" "$cli" -H -d big.txt
run "1 GB from a pipe, -e windows-1253, mode 1" sh -c "exec \"\$0\" -e windows-1253 <big.txt" "$cli"
run "1 GB from a pipe, -e windows-1253, mode 3" sh -c "exec \"\$0\" -e windows-1253 -s 1 <big.txt" "$cli"
for mode in "1:" "2:-G" "3:-s 1" "4:-G -s 1"; do
  # shellcheck disable=SC2086
  run "200 MB without a line end, mode ${mode%%:*}" "$cli" ${mode#*:} oneline.txt
done
run "scheme file of 1,000,000 lines (--list-schemes)" "$cli" -i BIG.INI --list-schemes
