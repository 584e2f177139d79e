#!/usr/bin/env bash
# The duplicate finder against rmlint (duplicates only, the fastest packaged finder) and jdupes
# on the tree of make_dup_tree.py: the three in turn (ours, rmlint, jdupes, ours, ...) so that a
# change in the machine's load touches all alike, with a warm or a cold page cache; then the
# median wall time and peak memory of each and the ratios. Before timing, our groups are checked
# against those of `jdupes -r` (each group as its set of files, so hard links aside). Nothing of
# ours is cached between runs. A cold run drops the page cache before every timed command
# (sync; echo 3 > /proc/sys/vm/drop_caches), which takes root; without it the script says so and
# the "cold" figures are warm ones.
#
# usage: bench/dups_bench.sh [--cold|--warm] [--runs N] [--exe PATH] FOLDER
#   FOLDER   where the tree is built, or found again from an earlier run (left in place)
#   --cold   drop the page cache before each run (the default)
#   --warm   one untimed run of each first, then the timed runs with the cache warm
#   --runs   rounds of the three (default 3)
#   --exe    the ostrel-clean to measure (default: the release build, built if missing)
# Environment: FOLDERS and FILES size the tree (default 10000 and 200000).
set -euo pipefail
cd "$(dirname "$0")/.."

mode=cold
runs=3
exe=""
base=""
while [[ $# -gt 0 ]]; do
  case "$1" in
    --cold) mode=cold; shift ;;
    --warm) mode=warm; shift ;;
    --runs) runs=$2; shift 2 ;;
    --exe) exe=$2; shift 2 ;;
    -h|--help) sed -n '2,18p' "$0"; exit 0 ;;
    *) base=$(realpath -m "$1"); shift ;;
  esac
done
[[ -n "$base" ]] || { echo "usage: bench/dups_bench.sh [--cold|--warm] [--runs N] FOLDER" >&2; exit 2; }
folders=${FOLDERS:-10000}
files=${FILES:-200000}
for tool in rmlint jdupes; do
  command -v $tool >/dev/null || { echo "$tool missing: apt-get install $tool" >&2; exit 2; }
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
  python3 bench/make_dup_tree.py "$tree" --folders "$folders" --files "$files"
  touch "$marker"
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

ours=("$exe" dups --quiet "$tree")
# rmlint writes its output by replacing the file it is given: never /dev/null, which, run as
# root, it would turn into a regular file for the whole machine.
theirs_rmlint=(rmlint -T df -o "fdupes:$work/rmlint.out" "$tree")
theirs_jdupes=(jdupes -r -q "$tree")

echo "== groups: ours against jdupes -r"
"${ours[@]}" > "$work/ours.txt"
"${theirs_jdupes[@]}" > "$work/jdupes.txt" || true
python3 - "$work/ours.txt" "$work/jdupes.txt" <<'PY'
import os, sys
def groups(path):
    found, group = set(), set()
    for line in open(path, "rb").read().split(b"\n") + [b""]:
        if line:
            group.add(os.lstat(line).st_ino)
        elif group:
            if len(group) > 1:
                found.add(frozenset(group))
            group = set()
    return found
ours, theirs = groups(sys.argv[1]), groups(sys.argv[2])
print("ours %d groups, jdupes %d groups, %s" % (len(ours), len(theirs),
      "equal" if ours == theirs else "DIFFERENT: %d only ours, %d only jdupes" % (len(ours - theirs), len(theirs - ours))))
PY

can_drop=0
if [[ $mode == cold ]]; then
  if [[ $(id -u) -eq 0 ]] && echo 3 > /proc/sys/vm/drop_caches 2>/dev/null; then
    can_drop=1
  else
    echo "(not root: the page cache cannot be dropped, the cold figures are warm ones)"
  fi
fi

# Runs a command once; appends "seconds kilobytes" to the file $1.
measure() {
  local out=$1; shift
  if [[ $can_drop -eq 1 ]]; then sync; echo 3 > /proc/sys/vm/drop_caches; fi
  /usr/bin/time -f "%e %M" -o "$work/time" "$@" > /dev/null 2>&1 || true
  cat "$work/time" >> "$out"
}

if [[ $mode == warm ]]; then
  "${ours[@]}" > /dev/null; "${theirs_rmlint[@]}" > /dev/null 2>&1; "${theirs_jdupes[@]}" > /dev/null
fi
echo "== $runs rounds, $mode"
for ((i = 1; i <= runs; i++)); do
  measure "$work/ours" "${ours[@]}"
  measure "$work/rmlint" "${theirs_rmlint[@]}"
  measure "$work/jdupes" "${theirs_jdupes[@]}"
done

median() { sort -n -k"$2" "$1" | awk -v k="$2" '{ v[NR] = $k } END { print v[int((NR + 1) / 2)] }'; }
printf "%-8s %10s %12s\n" tool "median s" "peak KB"
for tool in ours rmlint jdupes; do
  printf "%-8s %10s %12s\n" $tool "$(median "$work/$tool" 1)" "$(median "$work/$tool" 2)"
done
for tool in rmlint jdupes; do
  awk -v a="$(median "$work/ours" 1)" -v b="$(median "$work/$tool" 1)" \
      -v c="$(median "$work/ours" 2)" -v d="$(median "$work/$tool" 2)" -v t=$tool \
      'BEGIN { printf "ours / %s: time %.2f, memory %.2f\n", t, a / b, c / d }'
done
echo "load: $(uptime)"
