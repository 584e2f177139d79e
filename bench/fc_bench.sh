#!/usr/bin/env bash
# Full clear against the bare search engine on the engine's benchmark tree.
#
# `ostrel-clean fc --drive TREE` does what the Full clear window does: the search with the
# masks of the recommended categories and the built-in exclusion filters, plus a result row per
# find (type name, size text) handed over in batches, and the printed list. `ostrel-clean
# search` with the same location, masks, filters and attributes only walks and prints paths.
# The ratio fc / search shows what the tool adds on top of the walk; `find` with the same name
# patterns is printed for scale. Each command runs once to warm the caches, then RUNS times;
# the best time counts.
#
# usage: bench/fc_bench.sh [--exe PATH] [--tree DIR] [--folders N] [--files N] [--runs N]
#   --exe      the ostrel-clean to measure (default build/release/src/cli/ostrel-clean)
#   --tree     an existing tree to use instead of generating one (left in place)
#   --folders, --files  the size of the generated tree (make_tree.py's defaults: 30000, 300000)
set -euo pipefail
cd "$(dirname "$0")/.."

exe=build/release/src/cli/ostrel-clean
tree=""
folders=30000
files=300000
runs=3
while [ $# -gt 0 ]; do
  case "$1" in
    --exe) exe=$2; shift 2 ;;
    --tree) tree=$2; shift 2 ;;
    --folders) folders=$2; shift 2 ;;
    --files) files=$2; shift 2 ;;
    --runs) runs=$2; shift 2 ;;
    *) echo "unknown option $1" >&2; exit 2 ;;
  esac
done
[ -x "$exe" ] || { echo "no program at $exe (build it first: cmake --build --preset release)" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
if [ -z "$tree" ]; then
  tree=$work/tree
  python3 bench/make_tree.py "$tree" --folders "$folders" --files "$files"
fi
tree=$(cd "$tree" && pwd)
config=$work/config  # no Config.ini, no ignore.ini: the recommended categories, built-in filters
mkdir -p "$config"

# The masks of categories 1 to 5 and the built-in filters, as Full clear has them on Linux.
masks='*.diz;*.tmp;*.temp;*.gid;*.fts;*.ftg;*.---;*.~*;~*.*;*.??$;*.___;*.~mp;*._mp;'
masks+='*.dmp;chklist.ms;*.$db;*.?$?;*.??~;*.?~?;*.db$;*.^;*._dd;chklist.*;mscreate.dir;'
masks+='*.old;*.$$$;*.prv;*.log;*log.txt;log*.txt;*.log?;*.chk;*.err;'
filters=()
for f in '/usr/*' '/etc/*' '/boot/*' '/opt/*' '>/var/tmp/*' '/var/*' '/snap/*' '/proc/*' \
         '/sys/*' '/dev/*' '/run/*'; do
  filters+=(--filter "$f")
done

run_fc() {
  "$exe" --config-dir "$config" fc --drive "$tree" --category tmp,old,log,sdk,err
}
run_search() {
  "$exe" search --location "$tree/" --name "$masks" "${filters[@]}" --attr Hidden=ignore --threaded
}
run_find() {
  find "$tree" -type f \( -iname '*.tmp' -o -iname '*.temp' -o -iname '*.log' -o -iname '*.log?' \
    -o -iname '*log.txt' -o -iname 'log*.txt' -o -iname '*.old' -o -iname '*.chk' \
    -o -iname '*.err' -o -iname '*.bak' -o -iname '~*' -o -iname '*.~*' -o -iname '*.dmp' \)
}

# Best wall time of RUNS runs, in seconds, after one warm-up run; the output goes to a file.
best_time() {
  local name=$1 best="" start end t
  "run_$name" >"$work/$name.out"
  for _ in $(seq "$runs"); do
    start=$(date +%s.%N)
    "run_$name" >"$work/$name.out"
    end=$(date +%s.%N)
    t=$(echo "$end - $start" | bc -l)
    if [ -z "$best" ] || [ "$(echo "$t < $best" | bc -l)" = 1 ]; then best=$t; fi
  done
  printf '%.3f' "$best"
}

t_search=$(best_time search)
t_fc=$(best_time fc)
t_find=$(best_time find)
rows_fc=$(($(wc -l <"$work/fc.out") - 1))  # the last line is the statistic label
rows_search=$(wc -l <"$work/search.out")

echo "tree: $tree"
printf 'search  %7ss  %8d paths\n' "$t_search" "$rows_search"
printf 'fc      %7ss  %8d rows   (%s)\n' "$t_fc" "$rows_fc" "$(tail -n 1 "$work/fc.out")"
printf 'find    %7ss  %8d paths  (similar patterns, for scale)\n' "$t_find" "$(wc -l <"$work/find.out")"
printf 'fc / search = %.2f (at most 1.5 wanted)\n' "$(echo "$t_fc / $t_search" | bc -l)"
[ "$rows_fc" -eq "$rows_search" ] || echo "note: fc listed $rows_fc rows, search $rows_search paths" >&2
