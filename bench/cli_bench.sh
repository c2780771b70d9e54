#!/usr/bin/env bash
# zelt-cli on 100 MB of Greek text, side by side with the tools a Linux user
# would otherwise reach for:
#   mode 1 (built-in table) against `LC_ALL=C tr` doing the same byte mapping,
#   to Greek and with a 32-pair scheme, and on the UTF-8 form of the text
#   ICU's `uconv -x Greek-Latin` (on 5 MB of it, since uconv is slow).
# Set ZELT_BENCH_KEEP=DIR to keep the inputs there.
# Needs: a Release build in build-rel (zelt-cli), python3, GNU time, uconv
# (Debian: icu-devtools, time). Usage: bench/cli_bench.sh [MB]
set -euo pipefail
cd "$(dirname "$0")/.."
mb=${1:-100}
cli=${ZELT_CLI:-build-rel/src/cli/zelt-cli}
work=${ZELT_BENCH_KEEP:-$(mktemp -d)}
mkdir -p "$work"
[ -n "${ZELT_BENCH_KEEP:-}" ] || trap 'rm -rf "$work"' EXIT

python3 - "$work" "$mb" <<'PY'
import random, sys
work, mb = sys.argv[1], int(sys.argv[2])
words = ("και το της η ο να που θα με στο για είναι καλημέρα θάλασσα ουρανός μπαμπάς "
         "ντομάτα άγγελος αγκάθι ψωμί ξένος χαρά Θεσσαλονίκη Χανιά Ψαρά Ξάνθη ευχαριστώ "
         "αυτοκίνητο εισιτήριο οικογένεια σπίτι δρόμος πόλη χωριό βιβλίο σχολείο δάσκαλος "
         "μαθητής εργασία ελευθερία ΑΘΗΝΑ Ελλάδα Πειραιάς Ηράκλειο ημέρα νύχτα ώρα χρόνος "
         "άνθρωπος γυναίκα παιδί φίλος αγάπη ζωή ήλιος φεγγάρι αστέρι βουνό ποτάμι δέντρο "
         "λουλούδι τραγούδι μουσική προϋπόθεση 1999 2026, ναι. όχι;").split()
rng = random.Random(7)
lines, size = [], 0
target = mb * 1000 * 1000
while size < target:
    width, line = rng.randint(40, 120), []
    n = 0
    while n < width:
        w = rng.choice(words)
        line.append(w)
        n += len(w) + 1
    text = " ".join(line)
    lines.append(text)
    size += len(text) + 2
body = "\r\n".join(lines) + "\r\n"
open(f"{work}/greek.txt", "wb").write(body.encode("cp1253"))
open(f"{work}/greek-utf8.txt", "wb").write(body.encode("utf-8"))
small = body.encode("utf-8")[:5_000_000]
open(f"{work}/greek-utf8-5mb.txt", "wb").write(small[: small.rfind(b"\n") + 1])
# The built-in Greek to Greeklish table as two tr sets.
src = bytes([0xA2]) + bytes(range(0xB8, 0xFF))
exp = "EHI_O_YViABGDEZHUIKLMNJOPR_STYFXCVIYaehiyabgdezhuiklmnjoprsstyfxcviyoyv"
pairs = [(0xA2, "A")] + [(0xB8 + j, c) for j, c in enumerate(exp) if c != "_"]
open(f"{work}/tr-from", "w").write("".join("\\%03o" % b for b, _ in pairs))
open(f"{work}/tr-to", "w").write("".join(c for _, c in pairs))
# The Greeklish input of the to-Greek runs.
latin = body.encode("cp1253").translate(bytes.maketrans(
    bytes(b for b, _ in pairs), "".join(c for _, c in pairs).encode()))
open(f"{work}/greeklish.txt", "wb").write(latin)
lat52 = "ΑΒΨΔΕΦΓΗΙΞΚΛΜΝΟΠ_ΡΣΤΘΩ_ΧΥΖαβψδεφγηιξκλμνοπ_ρστθω_χυζ"
gr48 = "ABGDEZHUIKLMNJOPRSTYFXCVabgdezhuiklmnjoprstyfxcv"
to_gl = ("θ-th χ-ch ψ-ps ξ-ks Θ-Th Χ-Ch Ψ-Ps Ξ-Ks ου-ou ού-ou μπ-mp ντ-nt γγ-ng γκ-gk "
         "αυ-av ευ-ev αι-ai ει-ei οι-oi ΟΥ-OU Ου-Ou ΜΠ-MP Μπ-Mp ΝΤ-NT Ντ-Nt ΓΓ-NG ΓΚ-GK "
         "ΑΥ-AV ΕΥ-EV ηυ-iv ώ-o ΘΗ-THI")
to_gr = ("th-θ ch-χ ps-ψ ks-ξ Th-Θ Ch-Χ Ps-Ψ Ks-Ξ TH-Θ CH-Χ PS-Ψ KS-Ξ ou-ου Ou-Ου OU-ΟΥ "
         "mp-μπ nt-ντ ng-γγ gk-γκ av-αυ ev-ευ ai-αι ei-ει oi-οι Mp-Μπ Nt-Ντ MP-ΜΠ NT-ΝΤ "
         "AV-ΑΥ EV-ΕΥ iv-ηυ w-ω")
open(f"{work}/ZELT.INI", "w", encoding="utf-8").write(
    f"[*]Bench\n[1]{gr48}\n[2]{lat52}\n[3]{to_gl}\n[4]{to_gr}\n")
PY

size=$(stat -c %s "$work/greek.txt")
echo "input: $size bytes of Windows-1253 Greek ($(stat -c %s "$work/greek-utf8.txt") bytes as UTF-8)"

# run NAME COMMAND...: the best of three runs (file-system write-back makes
# single runs noisy): wall and CPU seconds, throughput by CPU time, peak memory.
run() {
  local name=$1
  shift
  local best=""
  for _ in 1 2 3; do
    /usr/bin/time -f "%e %U %S %M" -o "$work/time" "$@" >"$work/out" 2>/dev/null
    read -r secs user sys kb <"$work/time"
    local cpu
    cpu=$(echo "$user + $sys" | bc -l)
    if [ -z "$best" ] || [ "$(echo "$cpu < $best" | bc -l)" = 1 ]; then
      best=$cpu bestSecs=$secs bestKb=$kb
    fi
  done
  printf '%-44s %6.2f s wall %6.2f s cpu %8.1f MB/s  peak %6d MB\n' "$name" "$bestSecs" "$best" \
    "$(echo "$size / 1000000 / ($best + 0.0001)" | bc -l)" $((bestKb / 1024))
}

from=$(cat "$work/tr-from")
to=$(cat "$work/tr-to")
run "tr, the same byte mapping" sh -c 'LC_ALL=C exec tr "$1" "$2" <"$3"' tr "$from" "$to" "$work/greek.txt"
cp "$work/out" "$work/tr-out"
run "zelt-cli (mode 1)" "$cli" "$work/greek.txt"
cmp -s "$work/out" "$work/tr-out" && echo "  (output identical to tr's)" || echo "  (output differs from tr's!)"
run "zelt-cli -o FILE (mode 1, atomic save)" "$cli" -o "$work/saved.txt" "$work/greek.txt"
run "zelt-cli --to-greek (mode 2)" "$cli" --to-greek "$work/greeklish.txt"
run "zelt-cli -s 1, 32 pairs (mode 3)" "$cli" -i "$work/ZELT.INI" -s 1 "$work/greek.txt"
run "zelt-cli -G -s 1, 32 pairs (mode 4)" "$cli" -i "$work/ZELT.INI" -G -s 1 "$work/greeklish.txt"
run "zelt-cli -G -e windows-1253 (mode 2, bytes)" "$cli" -G -e windows-1253 "$work/greeklish.txt"
run "zelt-cli on the UTF-8 text (mode 1)" "$cli" "$work/greek-utf8.txt"
size=$(stat -c %s "$work/greek-utf8-5mb.txt")
run "zelt-cli on 5 MB of UTF-8 (mode 1)" "$cli" "$work/greek-utf8-5mb.txt"
if command -v uconv >/dev/null; then
  run "uconv -x Greek-Latin on 5 MB of UTF-8" uconv -f utf-8 -t utf-8 -x Greek-Latin "$work/greek-utf8-5mb.txt"
else
  echo "uconv not found (Debian: icu-devtools)"
fi
