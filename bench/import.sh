#!/usr/bin/env bash
# bench/import.sh BIN_DIR: ParseColladaBuffer on the corpus's largest documents and on a
# generated mesh document of 108 MB, beside libxml2's bare parse (xmllint --noout --huge, the
# floor) and Debian's assimp (assimp info, the peer). Prints throughput, peak memory and the
# ratios the goals are stated in: at least twice the peer's throughput, within 2.5 times the
# floor's time, at most half the peer's peak memory. Times are the best of three runs.
set -euo pipefail
bin=$(cd "$1" && pwd)
root=$(cd "$(dirname "$0")/.." && pwd)
corpus=${DAE_CORPUS:-$(cd "$root/.." && pwd)/shared/corpus}
work=$root/build/bench-import
mkdir -p "$work"

if ! command -v assimp >/dev/null; then
  echo "installing Debian's assimp-utils for the comparison" >&2
  apt-get update -qq >/dev/null && apt-get install -y -qq assimp-utils >/dev/null
fi
grid=$work/grid.dae
[ -s "$grid" ] || "$bin/import" --generate "$grid" 125

files=()
while IFS= read -r file; do files+=("$file"); done < <(find "$corpus" -name '*.dae' -printf '%s %p\n' | sort -n | tail -3 | cut -d' ' -f2-)
files+=("$grid")

# "seconds peak_kib" of the best of three runs; "fail" when a run fails.
measure() {
  local best="" peak=0 start end
  for _ in 1 2 3; do
    start=$(date +%s%N)
    if ! /usr/bin/time -f '%M' -o "$work/peak" "$@" >/dev/null 2>&1; then echo fail; return; fi
    end=$(date +%s%N)
    best=$(awk -v a="$best" -v b=$(( end - start )) 'BEGIN { print (a == "" || b < a) ? b : a }')
    peak=$(awk -v a="$peak" -v b="$(tail -1 "$work/peak")" 'BEGIN { print (b > a) ? b : a }')
  done
  awk -v ns="$best" -v kib="$peak" 'BEGIN { printf "%.4f %d\n", ns / 1e9, kib }'
}

printf '%-34s %7s | %9s %8s | %9s %8s | %9s %8s | %8s %8s %8s\n' document MB "ours MB/s" "peak MB" \
  "xml MB/s" "peak MB" "peer MB/s" "peak MB" "x peer" "x floor" "mem/peer"
for file in "${files[@]}"; do
  mb=$(awk -v b="$(stat -c %s "$file")" 'BEGIN { printf "%.2f", b / 1e6 }')
  ours=$(measure "$bin/import" "$file")
  floor=$(measure xmllint --noout --huge "$file")
  peer=$(measure assimp info "$file")
  awk -v name="$(basename "$file")" -v mb="$mb" -v o="$ours" -v f="$floor" -v p="$peer" '
    function rate(s) { return s > 0 ? mb / s : 0 }
    function cell(x) { return x == "fail" ? "fail" : sprintf("%.1f", x) }
    BEGIN {
      no = split(o, O, " "); nf = split(f, F, " "); np = split(p, P, " ")
      os = (no == 2) ? rate(O[1]) : "fail"; fs = (nf == 2) ? rate(F[1]) : "fail"; ps = (np == 2) ? rate(P[1]) : "fail"
      om = (no == 2) ? O[2] / 1024 : "fail"; fm = (nf == 2) ? F[2] / 1024 : "fail"; pm = (np == 2) ? P[2] / 1024 : "fail"
      xp = (no == 2 && np == 2) ? sprintf("%.2f", os / ps) : "-"
      xf = (no == 2 && nf == 2) ? sprintf("%.2f", O[1] / F[1]) : "-"
      xm = (no == 2 && np == 2) ? sprintf("%.2f", O[2] / P[2]) : "-"
      printf "%-34s %7.1f | %9s %8s | %9s %8s | %9s %8s | %8s %8s %8s\n", substr(name, 1, 34), mb,
        cell(os), cell(om), cell(fs), cell(fm), cell(ps), cell(pm), xp, xf, xm
    }'
done
echo "goals: x peer >= 2 (throughput), x floor <= 2.5 (time), mem/peer <= 0.5 (peak memory)"
