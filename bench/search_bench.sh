#!/usr/bin/env bash
# Times `ostrel-clean search` (release build) against find and fd on a tree of its own, with the
# 33 junk masks of Full clear's five default categories, and prints each time and the ratios.
#
# usage: bench/search_bench.sh [FOLDER]
#   FOLDER  where the tree is built (or found again from an earlier run); default: a fresh
#           folder in $TMPDIR, removed at the end.
# Environment: RUNS (default 5) timed runs per tool after 2 warm-up runs; FOLDERS and FILES size
# the tree (default 30000 and 300000).
set -euo pipefail
cd "$(dirname "$0")/.."
repo=$(pwd)

runs=${RUNS:-5}
folders=${FOLDERS:-30000}
files=${FILES:-300000}

need() { command -v "$1" >/dev/null 2>&1; }
if ! need fdfind || ! need hyperfine; then
  echo "== installing fd-find and hyperfine"
  apt-get update -qq && apt-get install -y -qq fd-find hyperfine >/dev/null
fi

echo "== release build"
cmake --preset release >/dev/null
cmake --build --preset release --target ostrel-clean >/dev/null
engine="$repo/build/release/src/cli/ostrel-clean"

cleanup=""
if [[ $# -ge 1 ]]; then
  base=$(realpath -m "$1")
else
  base=$(mktemp -d "${TMPDIR:-/tmp}/ostrel-search-bench.XXXXXX")
  cleanup="$base"
fi
trap '[[ -n "$cleanup" ]] && rm -rf "$cleanup"' EXIT
tree="$base/tree"
marker="$base/.tree-$folders-$files"
if [[ ! -f "$marker" ]]; then
  echo "== building the tree ($folders folders, $files files) in $tree"
  rm -rf "$tree"
  python3 bench/make_tree.py "$tree" --folders "$folders" --files "$files"
  touch "$marker"
fi

# Full clear's default categories: temporary, old, log, disk-check recovery and error files.
masks='*.diz;*.tmp;*.temp;*.gid;*.fts;*.ftg;*.---;*.~*;~*.*;*.??$;*.___;*.~mp;*._mp;*.dmp;chklist.ms;*.$db;*.?$?;*.??~;*.?~?;*.db$;*.^;*._dd;chklist.*;mscreate.dir;*.old;*.$$$;*.prv;*.log;*log.txt;log*.txt;*.log?;*.chk;*.err'

# The same names for find and fd. The masks follow the folder listing's rules, where '?' also
# fits nothing at the end of a name or before a '.', and '.*' also fits a name without a dot;
# these globs spell out the extra names those rules admit ("*.log?" also fits "x.log",
# "~*.*" fits "~x", "chklist.*" fits "chklist").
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

engine_cmd=("$engine" search --location "$tree" --name "$masks" --attr Hidden=ignore)
find_cmd=(find "$tree" -type f "(" "${find_args[@]}" ")")
fd_cmd=(fdfind --hidden --no-ignore --type f --ignore-case "$regex" "$tree")

echo "== hidden entries: the engine runs with Hidden=ignore (as Full clear does), so it enters"
echo "   hidden folders and reports hidden files; find does so anyway and fd with --hidden"
echo "   --no-ignore. All three report files only (the engine keeps Directory and System unset)."

echo "== checking that the three find the same files"
out="$base/out"
mkdir -p "$out"
"${engine_cmd[@]}" >"$out/engine.txt"
"${find_cmd[@]}" >"$out/find.txt"
"${fd_cmd[@]}" >"$out/fd.txt"
for tool in engine find fd; do sort -u "$out/$tool.txt" >"$out/$tool.sorted"; done
echo "   engine: $(wc -l <"$out/engine.txt") reports ($(wc -l <"$out/engine.sorted") files;" \
     "a file that fits two masks is reported twice)"
echo "   find:   $(wc -l <"$out/find.sorted") files"
echo "   fd:     $(wc -l <"$out/fd.sorted") files"
if cmp -s "$out/engine.sorted" "$out/find.sorted" && cmp -s "$out/engine.sorted" "$out/fd.sorted"; then
  echo "   same set of files: yes"
else
  echo "   same set of files: NO"
  diff "$out/engine.sorted" "$out/find.sorted" | head -5 || true
  diff "$out/engine.sorted" "$out/fd.sorted" | head -5 || true
  exit 1
fi

echo "== timing, warm ($runs runs after 2 warm-up runs each)"
quote() { printf '%q ' "$@"; }
hyperfine -N --style basic --warmup 2 --runs "$runs" --export-json "$out/times.json" \
  -n engine "$(quote "${engine_cmd[@]}")" \
  -n find "$(quote "${find_cmd[@]}")" \
  -n fd "$(quote "${fd_cmd[@]}")" >"$out/hyperfine.txt"

python3 - "$out/times.json" <<'PY'
import json, sys
results = {r["command"]: r for r in json.load(open(sys.argv[1]))["results"]}
for name in ("engine", "find", "fd"):
    r = results[name]
    print("   %-6s %7.3f s  (± %.3f; user %.3f s, system %.3f s)"
          % (name, r["mean"], r["stddev"], r["user"], r["system"]))
e, f, d = (results[n]["mean"] for n in ("engine", "find", "fd"))
print("== ratios (lower is faster for the engine)")
print("   engine / fd   = %.2f" % (e / d))
print("   engine / find = %.2f" % (e / f))
print("   find / fd     = %.2f" % (f / d))
PY
