#!/usr/bin/env bash
# Benchmark of `ostrel-clean pp` against `find -xdev -type d -empty` (and fd where installed)
# on the search engine's bench tree with empty folders added. Prints the median wall and CPU
# times of each and the ratios, and checks that both list the same folders.
#
# usage: bench/pp_bench.sh [OSTREL_CLEAN] [TREE_DIR] [RUNS]
#   OSTREL_CLEAN  the program (default: build/release/src/cli/ostrel-clean)
#   TREE_DIR      where the tree is made, once (default: $TMPDIR/ostrel-pp-bench)
#   RUNS          timed runs of each command, alternating, after one warm-up (default: 7)
#
# Measured on the 2-core build machine (busy with other builds), 30120 folders, 300000 files,
# 6000 empty folders, 7 runs: ostrel-clean pp 1.36 s wall / 1.42 s CPU, find 1.81 s / 1.64 s,
# fd 2.83 s / 2.67 s; pp/find 0.75 wall, 0.87 CPU. The folders' listings examine folders only
# and tell emptiness by themselves, so no folder is listed twice.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
program=${1:-$here/../build/release/src/cli/ostrel-clean}
tree=${2:-${TMPDIR:-/tmp}/ostrel-pp-bench}
runs=${3:-7}
[[ -x $program ]] || { echo "no program at $program" >&2; exit 1; }

if [[ ! -d $tree/root ]]; then
  mkdir -p "$tree"
  python3 "$here/make_tree.py" "$tree/root"
  # Empty folders: 4800 single ones and 1200 chains a/b of which only b is empty, below random
  # folders that are not hidden.
  python3 - "$tree/root" <<'PY'
import os, random, sys
root = sys.argv[1]
rnd = random.Random(7)
folders = []
for path, subfolders, _ in os.walk(root):
    subfolders[:] = [d for d in subfolders if not d.startswith(".")]
    folders.append(path)
for i in range(6000):
    path = os.path.join(rnd.choice(folders), "empty%d" % i)
    os.makedirs(os.path.join(path, "a", "b") if i % 5 == 0 else path)
PY
fi
config="$tree/config"  # no ignore.ini: the built-in filters, which keep nothing of this tree
mkdir -p "$config"

ours=("$program" --config-dir "$config" pp --drive "$tree/root")
# The same exclusions: hidden folders are neither listed nor entered; no other file system.
theirs=(find "$tree/root" -xdev -name '.*' -prune -o -type d -empty -print)
fd_cmd=()
for fd in fd fdfind; do
  if command -v "$fd" >/dev/null; then
    fd_cmd=("$fd" --one-file-system -t d -t e . "$tree/root"); break
  fi
done

# Same results: our rows (without the statistic line) against find's.
"${ours[@]}" | head -n -1 | sort >"$tree/ours.txt"
"${theirs[@]}" | sort >"$tree/find.txt"
if cmp -s "$tree/ours.txt" "$tree/find.txt"; then
  echo "same $(wc -l <"$tree/ours.txt") folders listed"
else
  echo "RESULTS DIFFER (see $tree/ours.txt and $tree/find.txt)"; exit 1
fi

python3 - "$runs" "${#ours[@]}" "${ours[@]}" "${#theirs[@]}" "${theirs[@]}" \
  "${#fd_cmd[@]}" "${fd_cmd[@]}" <<'PY'
import os, resource, statistics, subprocess, sys, time
args = sys.argv[1:]
runs = int(args.pop(0))
commands = []
while args:
    n = int(args.pop(0))
    if n:
        commands.append(args[:n])
    args = args[n:]
names = ["ostrel-clean pp", "find", "fd"][:len(commands)]
wall = {name: [] for name in names}
cpu = {name: [] for name in names}
def run(command):
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    start = time.perf_counter()
    subprocess.run(command, stdout=subprocess.DEVNULL, check=True)
    elapsed = time.perf_counter() - start
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    return elapsed, (after.ru_utime - before.ru_utime) + (after.ru_stime - before.ru_stime)
for command in commands:
    run(command)  # warm-up: the tree in the cache
for _ in range(runs):
    for name, command in zip(names, commands):
        w, c = run(command)
        wall[name].append(w)
        cpu[name].append(c)
med = lambda xs: statistics.median(xs)
for name in names:
    print("%-16s wall %.3f s (min %.3f)   cpu %.3f s" % (name, med(wall[name]), min(wall[name]), med(cpu[name])))
for other in names[1:]:
    print("ostrel-clean pp / %-5s wall %.2f (min %.2f)   cpu %.2f" % (
        other, med(wall[names[0]]) / med(wall[other]), min(wall[names[0]]) / min(wall[other]),
        med(cpu[names[0]]) / med(cpu[other])))
PY
