#!/usr/bin/env bash
# Moving to the Trash against deleting, and undo against the pass it undoes, on the same tree:
# FILES files in FOLDERS folders (100,000 in 1,000 by default), once with distinct names and
# once with NAMES names repeated (100: each a thousand times). Quick clear's temporary-folder
# location is pointed at the tree (TMPDIR), so `qc --delete`, `qc --trash` and `undo` each work
# on the whole tree; `find -delete` on the same tree is printed for scale. Runs alternate
# (delete, trash, undo, find), RUNS times each; the medians count, with the peak memory of the
# median run. Everything happens in a private mount namespace with tmpfs over /tmp and /var/tmp
# (root, or an unprivileged user namespace), and the home folder, the Trash and the program's
# state lie in there: nothing of the machine is touched.
#
# usage: bench/trash_bench.sh [--exe PATH] [--files N] [--folders N] [--names N] [--runs N]
set -euo pipefail
cd "$(dirname "$0")/.."

exe=build/release/src/cli/ostrel-clean
files=100000
folders=1000
names=100
runs=3
while [ $# -gt 0 ]; do
  case "$1" in
    --exe) exe=$2; shift 2 ;;
    --files) files=$2; shift 2 ;;
    --folders) folders=$2; shift 2 ;;
    --names) names=$2; shift 2 ;;
    --runs) runs=$2; shift 2 ;;
    *) echo "unknown option $1" >&2; exit 2 ;;
  esac
done
[ -x "$exe" ] || { echo "no program at $exe (build it first)" >&2; exit 1; }
exe=$(cd "$(dirname "$exe")" && pwd)/$(basename "$exe")

if [ -z "${OSTREL_TRASH_BENCH_INSIDE:-}" ]; then
  flags=(--mount --propagation private)
  [ "$(id -u)" = 0 ] || flags+=(--map-root-user)
  exec unshare "${flags[@]}" env OSTREL_TRASH_BENCH_INSIDE=1 "$0" --exe "$exe" --files "$files" \
    --folders "$folders" --names "$names" --runs "$runs"
fi

mount -t tmpfs ostrel-bench /tmp
mount -t tmpfs ostrel-bench /var/tmp
work=/tmp/trash-bench
export HOME=$work/home XDG_DATA_HOME=$work/home/.local/share XDG_STATE_HOME=$work/home/.local/state
export XDG_CONFIG_HOME=$work/home/.config XDG_CACHE_HOME=$work/home/.cache
export TMPDIR=$work/tree
config=$work/config
mkdir -p "$HOME" "$config" "$XDG_DATA_HOME"
printf '[QC]\nTempDir=1\nWindowsTempDir=0\nCache=0\nHistory=0\nCookies=0\nRecent=0\nTrash=0\n' \
  >"$config/Config.ini"

# make_tree MODE: the tree at $TMPDIR, distinct names or $names names repeated.
make_tree() {
  rm -rf "$TMPDIR"
  python3 - "$TMPDIR" "$files" "$folders" "$names" "$1" <<'PY'
import os, sys
root, files, folders, names, mode = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), int(sys.argv[4]), sys.argv[5]
for d in range(folders):
    os.makedirs(os.path.join(root, "d%04d" % d), exist_ok=True)
for i in range(files):
    d = i % folders
    # Repeated names: each folder holds the names once each, so a name recurs across folders.
    name = ("f%07d.tmp" % i) if mode == "distinct" else ("same%03d.tmp" % ((i // folders) % names))
    with open(os.path.join(root, "d%04d" % d, name), "wb") as f:
        f.write(b"x")
PY
}

# measure NAME COMMAND...: seconds and peak kilobytes of one run, appended to $work/NAME.
measure() {
  local name=$1
  shift
  /usr/bin/time -f '%e %M' -o "$work/time.txt" "$@" >/dev/null 2>"$work/err.txt" || {
    echo "$name failed:" >&2
    cat "$work/err.txt" >&2
    exit 1
  }
  cat "$work/time.txt" >>"$work/$name"
}

# median NAME: "seconds peakMB" of the median run.
median() {
  sort -n "$work/$1" | awk '{ t[NR] = $1; m[NR] = $2 } END { i = int((NR + 1) / 2); printf "%.2f s %.0f MB", t[i], m[i] / 1024 }'
}
seconds() { sort -n "$work/$1" | awk '{ t[NR] = $1 } END { print t[int((NR + 1) / 2)] }'; }

for mode in distinct repeated; do
  rm -f "$work"/{delete,trash,undo,find}
  for _ in $(seq "$runs"); do
    make_tree "$mode"
    measure delete "$exe" --config-dir "$config" qc --delete
    make_tree "$mode"
    rm -rf "$XDG_DATA_HOME/Trash" "$XDG_STATE_HOME"
    measure trash "$exe" --config-dir "$config" qc --trash
    [ -z "$(ls -A "$TMPDIR"/d0000 2>/dev/null)" ] || { echo "qc --trash left files" >&2; exit 1; }
    measure undo "$exe" --config-dir "$config" undo
    [ "$(find "$TMPDIR" -type f | wc -l)" = "$files" ] || { echo "undo did not put back every file" >&2; exit 1; }
    measure find find "$TMPDIR" -mindepth 1 -delete
  done
  echo "== $files files in $folders folders, $mode names ($runs runs, medians; load: $(cut -d' ' -f1-3 /proc/loadavg))"
  echo "qc --delete   $(median delete)"
  echo "qc --trash    $(median trash)"
  echo "undo          $(median undo)"
  echo "find -delete  $(median find)"
  awk -v t="$(seconds trash)" -v d="$(seconds delete)" -v u="$(seconds undo)" -v f="$(seconds find)" \
    'BEGIN { printf "--trash / --delete %.2f   undo / --trash %.2f   --trash / find -delete %.2f\n", t / d, u / t, t / f }'
done
