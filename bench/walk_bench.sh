#!/usr/bin/env bash
# The engine's walk against find and fd on the tree of make_tree.py, with a cold or a warm page
# cache: Full clear's 33 junk masks, the three tools in turn (engine, fd, find, engine, fd, ...)
# so that a change in the machine's load touches all three alike; then the median of each and
# the ratios. A cold run drops the page cache before every timed command (sync; echo 3 >
# /proc/sys/vm/drop_caches), which takes root; without it the script says so and the "cold"
# figures are warm ones.
#
# usage: bench/walk_bench.sh [--cold|--warm] [--runs N] [--exe PATH] FOLDER
#   FOLDER   where the tree is built, or found again from an earlier run (left in place)
#   --cold   drop the page cache before each run (the default)
#   --warm   one untimed run of each first, then the timed runs with the cache warm
#   --runs   rounds of the three tools (default 3)
#   --exe    the ostrel-clean to measure (default: the release build, built if missing)
# Environment: FOLDERS and FILES size the tree (default 100000 and 1000000).
# fd is Debian's fd-find (binary fdfind): apt-get install fd-find.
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
    -h|--help) sed -n '2,17p' "$0"; exit 0 ;;
    *) base=$(realpath -m "$1"); shift ;;
  esac
done
[[ -n "$base" ]] || { echo "usage: bench/walk_bench.sh [--cold|--warm] [--runs N] FOLDER" >&2; exit 2; }
folders=${FOLDERS:-100000}
files=${FILES:-1000000}

command -v fdfind >/dev/null || { echo "fdfind missing: apt-get install fd-find" >&2; exit 2; }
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

# Full clear's default categories, and the same names spelled for find and fd (see
# search_bench.sh for why the globs hold more names than the masks).
masks='*.diz;*.tmp;*.temp;*.gid;*.fts;*.ftg;*.---;*.~*;~*.*;*.??$;*.___;*.~mp;*._mp;*.dmp;chklist.ms;*.$db;*.?$?;*.??~;*.?~?;*.db$;*.^;*._dd;chklist.*;mscreate.dir;*.old;*.$$$;*.prv;*.log;*log.txt;log*.txt;*.log?;*.chk;*.err'
globs=('*.diz' '*.tmp' '*.temp' '*.gid' '*.fts' '*.ftg' '*.---' '*.~*' '~*' '*.??$' '*.___'
       '*.~mp' '*._mp' '*.dmp' 'chklist.ms' '*.$db' '*.?$' '*.?$?' '*.??~' '*.?~' '*.?~?' '*.db$'
       '*.^' '*._dd' 'chklist' 'chklist.*' 'mscreate.dir' '*.old' '*.$$$' '*.prv' '*.log'
       '*log.txt' 'log*.txt' '*.log?' '*.chk' '*.err')
find_args=()
for glob in "${globs[@]}"; do
  [[ ${#find_args[@]} -gt 0 ]] && find_args+=(-o)
  find_args+=(-iname "$glob")
done
regex=$(python3 - "${globs[@]}" <<'PY'
import re, sys
def rx(glob):
    return "".join(".*" if c == "*" else "." if c == "?" else re.escape(c) for c in glob)
print("^(" + "|".join(rx(g) for g in sys.argv[1:]) + ")$")
PY
)
engine_cmd=("$exe" search --location "$tree" --name "$masks" --attr Hidden=ignore)
find_cmd=(find "$tree" -type f "(" "${find_args[@]}" ")")
fd_cmd=(fdfind --hidden --no-ignore --type f --ignore-case "$regex" "$tree")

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

out="$base/out"
mkdir -p "$out"
echo "== checking that the three find the same files"
"${engine_cmd[@]}" | sort -u >"$out/engine.sorted"
"${find_cmd[@]}" | sort -u >"$out/find.sorted"
"${fd_cmd[@]}" | sort -u >"$out/fd.sorted"
if cmp -s "$out/engine.sorted" "$out/find.sorted" && cmp -s "$out/engine.sorted" "$out/fd.sorted"; then
  echo "   same $(wc -l <"$out/engine.sorted") files: yes"
else
  echo "   same set of files: NO" >&2
  exit 1
fi

# One timed run: wall, user and system seconds of the command, output thrown away.
time_one() {
  [[ $can_drop == yes ]] && { sync; echo 3 >/proc/sys/vm/drop_caches; }
  /usr/bin/time -f "%e %U %S" -o "$out/time.txt" "$@" >/dev/null
  cat "$out/time.txt"
}

echo "== load before: $(uptime)"
results="$out/times.txt"
: >"$results"
for ((round = 1; round <= runs; ++round)); do
  for tool in engine fd find; do
    case $tool in
      engine) cmd=("${engine_cmd[@]}") ;;
      fd) cmd=("${fd_cmd[@]}") ;;
      find) cmd=("${find_cmd[@]}") ;;
    esac
    line=$(time_one "${cmd[@]}")
    echo "$tool $line" >>"$results"
    printf '   round %d %-6s %s s wall (user, system: %s)\n' "$round" "$tool" "${line%% *}" "${line#* }"
  done
done
echo "== load after: $(uptime)"

python3 - "$results" "$mode" <<'PY'
import statistics, sys
times = {}
for line in open(sys.argv[1]):
    tool, wall, user, system = line.split()
    times.setdefault(tool, []).append((float(wall), float(user) + float(system)))
med = {t: (statistics.median(w for w, _ in v), statistics.median(c for _, c in v))
       for t, v in times.items()}
print("== medians (%s, %d runs each)" % (sys.argv[2], len(times["engine"])))
for t in ("engine", "fd", "find"):
    print("   %-6s %7.3f s wall  %7.3f s CPU" % (t, med[t][0], med[t][1]))
print("== ratios (lower is faster for the engine)")
print("   engine / fd   = %.2f wall, %.2f CPU" % (med["engine"][0] / med["fd"][0],
                                                 med["engine"][1] / med["fd"][1]))
print("   engine / find = %.2f wall" % (med["engine"][0] / med["find"][0]))
PY
