#!/usr/bin/env bash
# The usage scan (ostrel-clean usage) against gdu, ncdu and du on the tree of make_tree.py, with
# a cold or a warm page cache: first a check that every tool counts the same total, then rounds
# of the four in turn (ours, gdu, ncdu, du, ours, ...) so that a change in the machine's load
# touches all alike; then the medians, the ratios and the peak memory of each. The size counted
# is the space on the drive (du -s, gdu's default, ncdu's default); with --apparent-size what
# the files hold (du -sb, gdu -a, ncdu --apparent-size). A cold run drops the page cache before
# every timed command (sync; echo 3 > /proc/sys/vm/drop_caches), which takes root; without it
# the script says so and the "cold" figures are warm ones.
#
# ncdu -o FILE writes its export while it scans and holds no tree; the memory of ncdu holding
# the tree, as a user browsing it sees it, is measured once more at the end (ncdu in a terminal
# made by script(1), quit with "q" once the scan is over).
#
# usage: bench/usage_bench.sh [--cold|--warm] [--apparent-size] [--runs N] [--exe PATH] FOLDER
#   FOLDER   where the tree is built, or found again from an earlier run (left in place)
#   --cold   drop the page cache before each run (the default)
#   --warm   one untimed run of each first, then the timed runs with the cache warm
#   --runs   rounds of the four tools (default 3)
#   --exe    the ostrel-clean to measure (default: the release build, built if missing)
# Environment: FOLDERS and FILES size the tree (default 100000 and 1000000).
set -euo pipefail
cd "$(dirname "$0")/.."

mode=cold
runs=3
exe=""
base=""
apparent=no
while [[ $# -gt 0 ]]; do
  case "$1" in
    --cold) mode=cold; shift ;;
    --warm) mode=warm; shift ;;
    --apparent-size) apparent=yes; shift ;;
    --runs) runs=$2; shift 2 ;;
    --exe) exe=$2; shift 2 ;;
    -h|--help) sed -n '2,21p' "$0"; exit 0 ;;
    *) base=$(realpath -m "$1"); shift ;;
  esac
done
[[ -n "$base" ]] || { echo "usage: bench/usage_bench.sh [--cold|--warm] [--runs N] FOLDER" >&2; exit 2; }
folders=${FOLDERS:-100000}
files=${FILES:-1000000}

for tool in gdu ncdu du script; do
  command -v $tool >/dev/null || { echo "$tool missing: apt-get install gdu ncdu" >&2; exit 2; }
done
if [[ -z "$exe" ]]; then
  exe=build/release/src/cli/ostrel-clean
  if [[ ! -x "$exe" ]]; then
    echo "== release build"
    cmake --preset release >/dev/null
    cmake --build --preset release --target ostrel-clean >/dev/null
  fi
fi
exe=$(realpath "$exe")

tree="$base/tree"
marker="$base/.tree-$folders-$files"
if [[ ! -f "$marker" ]]; then
  echo "== building the tree ($folders folders, $files files) in $tree"
  rm -rf "$tree"
  python3 bench/make_tree.py "$tree" --folders "$folders" --files "$files"
  touch "$marker"
fi
out="$base/out"
mkdir -p "$out"

if [[ $apparent == yes ]]; then
  ours_cmd=("$exe" usage --quiet --apparent-size --top 1 "$tree")
  gdu_cmd=(gdu -n -p -a "$tree")
  ncdu_cmd=(ncdu -0 -x --apparent-size -o "$out/ncdu.json" "$tree")
  du_cmd=(du -s -b "$tree")
  du_total=(du -s -b "$tree")
  field=apparent
else
  ours_cmd=("$exe" usage --quiet --top 1 "$tree")
  gdu_cmd=(gdu -n -p "$tree")
  ncdu_cmd=(ncdu -0 -x -o "$out/ncdu.json" "$tree")
  du_cmd=(du -s "$tree")
  du_total=(du -s -B1 "$tree")
  field=disk
fi

can_drop=no
if [[ $mode == cold ]]; then
  if [[ $(id -u) -eq 0 ]] && (sync && echo 3 >/proc/sys/vm/drop_caches) 2>/dev/null; then
    can_drop=yes
    echo "== cold: the page cache is dropped before every run"
  else
    echo "== cold requested, but the page cache cannot be dropped (needs root):"
    echo "   these figures are WARM ones"
  fi
fi

echo "== checking that the totals agree (bytes, $field)"
ours_total=$("$exe" usage --quiet --json --top 1 --export "$out/ours.json" "$tree" |
  python3 -c "import json,sys; print([json.loads(l) for l in sys.stdin][-1]['$field'])")
du_bytes=$("${du_total[@]}" | cut -f1)
# ncdu reads our export back: its own export of it, summed with every hard link once.
ncdu_total=$(ncdu -f "$out/ours.json" -o - | python3 -c "
import json, sys
seen, total = set(), 0
def walk(node):
    global total
    for item in node:
        if isinstance(item, list):
            walk(item)
            continue
        if item.get('hlnkc'):
            key = (item.get('dev'), item.get('ino'))
            if key in seen: continue
            seen.add(key)
        total += item.get('asize' if '$field' == 'apparent' else 'dsize', 0)
walk(json.load(sys.stdin)[3])
print(total)")
echo "   ours $ours_total, du $du_bytes, ncdu reading our export $ncdu_total"
if [[ $ours_total != "$du_bytes" || $ncdu_total != "$du_bytes" ]]; then
  echo "   totals differ" >&2
  exit 1
fi

# One timed run: wall, user and system seconds and peak memory (KB), output thrown away.
time_one() {
  [[ $can_drop == yes ]] && { sync; echo 3 >/proc/sys/vm/drop_caches; }
  /usr/bin/time -f "%e %U %S %M" -o "$out/time.txt" "$@" >/dev/null 2>&1
  cat "$out/time.txt"
}

if [[ $mode == warm ]]; then
  "${ours_cmd[@]}" >/dev/null 2>&1; "${gdu_cmd[@]}" >/dev/null 2>&1
  "${ncdu_cmd[@]}" >/dev/null 2>&1; "${du_cmd[@]}" >/dev/null 2>&1
fi

echo "== load before: $(uptime)"
results="$out/times.txt"
: >"$results"
for ((round = 1; round <= runs; ++round)); do
  for tool in ours gdu ncdu du; do
    case $tool in
      ours) cmd=("${ours_cmd[@]}") ;;
      gdu) cmd=("${gdu_cmd[@]}") ;;
      ncdu) cmd=("${ncdu_cmd[@]}") ;;
      du) cmd=("${du_cmd[@]}") ;;
    esac
    line=$(time_one "${cmd[@]}")
    echo "$tool $line" >>"$results"
    printf '   round %d %-5s %s\n' "$round" "$tool" "$line"
  done
done
echo "== load after: $(uptime)"

# ncdu holding the tree in memory, as a user browsing it: in a terminal, quit once scanned.
ncdu_wall=$(awk '$1 == "ncdu" {print $2}' "$results" | sort -n | tail -1)
wait_for=$(python3 -c "print(int(${ncdu_wall} * 2 + 10))")
[[ $can_drop == yes ]] && { sync; echo 3 >/proc/sys/vm/drop_caches; }
ncdu_tree_kb=$({ sleep "$wait_for"; printf q; } |
  /usr/bin/time -f "%M" script -qec "ncdu -x $( [[ $apparent == yes ]] && echo --apparent-size) '$tree'" /dev/null 2>&1 >/dev/null |
  tail -1)

python3 - "$results" "$mode" "$ncdu_tree_kb" <<'PY'
import statistics, sys
runs = {}
for line in open(sys.argv[1]):
    tool, wall, user, system, kb = line.split()
    runs.setdefault(tool, []).append((float(wall), float(user) + float(system), int(kb)))
med = {t: (statistics.median(r[0] for r in v), statistics.median(r[1] for r in v),
           max(r[2] for r in v)) for t, v in runs.items()}
print("== medians (%s, %d runs each)" % (sys.argv[2], len(runs["ours"])))
for t in ("ours", "gdu", "ncdu", "du"):
    print("   %-5s %8.3f s wall %8.3f s CPU %9.1f MB peak" % (t, med[t][0], med[t][1], med[t][2] / 1024))
print("   ncdu holding the tree (browsing): %.1f MB peak" % (int(sys.argv[3]) / 1024))
print("== ratios (below 1: ours is faster or smaller)")
for t in ("gdu", "ncdu", "du"):
    print("   ours / %-4s = %.2f wall, %.2f memory" % (t, med["ours"][0] / med[t][0], med["ours"][2] / med[t][2]))
print("   ours / ncdu holding the tree = %.2f memory" % (med["ours"][2] / int(sys.argv[3])))
PY
