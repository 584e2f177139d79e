#!/usr/bin/env bash
# One folder of many entries (default 1,000,000 empty files named as make_tree.py names them):
# the time and the peak resident size of listing it whole, the engine (`ostrel-clean search`,
# every name, as Quick clear and the empty-folder search list it) against find and fd in the
# same run, each in turn RUNS times; then, with --delete, the peak of Quick clear's deletion
# of such a folder (`ostrel-clean qc --delete`), which runs only inside a private mount
# namespace with empty tmpfs file systems over /tmp, /var/tmp and the scratch folder, so that it
# can reach nothing but the files made for it (needs root and unshare).
#
# usage: bench/large_folder_bench.sh [--entries N] [--runs N] [--exe PATH] [--delete] FOLDER
#   FOLDER  where the folder is built, or found again from an earlier run (left in place)
# fd is Debian's fd-find (binary fdfind): apt-get install fd-find.
set -euo pipefail
cd "$(dirname "$0")/.."

entries=1000000
runs=3
exe=""
delete=no
base=""
while [[ $# -gt 0 ]]; do
  case "$1" in
    --entries) entries=$2; shift 2 ;;
    --runs) runs=$2; shift 2 ;;
    --exe) exe=$2; shift 2 ;;
    --delete) delete=yes; shift ;;
    -h|--help) sed -n '2,13p' "$0"; exit 0 ;;
    *) base=$(realpath -m "$1"); shift ;;
  esac
done
[[ -n "$base" ]] || { echo "usage: bench/large_folder_bench.sh [options] FOLDER" >&2; exit 2; }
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
bench=$(pwd)/bench

# Fills FOLDER with `entries` empty files, names as make_tree.py gives them.
make_folder() {
  python3 - "$1" "$entries" <<'PY'
import os, random, sys
folder, count = sys.argv[1], int(sys.argv[2])
stems = ["report", "photo", "IMG_", "notes", "index", "main", "data", "Setup", "readme"]
exts = [".txt", ".doc", ".jpg", ".png", ".c", ".h", ".tmp", ".log", ".json", ""]
rnd = random.Random(1)
os.makedirs(folder, exist_ok=True)
for i in range(count):
    open(os.path.join(folder, rnd.choice(stems) + str(i) + rnd.choice(exts)), "wb").close()
PY
}

folder="$base/large"
marker="$base/.large-$entries"
if [[ ! -f "$marker" ]]; then
  echo "== building one folder of $entries entries in $folder"
  rm -rf "$folder"
  make_folder "$folder"
  touch "$marker"
fi

out="$base/out"
mkdir -p "$out"
# One run: wall seconds and peak resident size (MB) of the command, output thrown away.
measure() {
  /usr/bin/time -f "%e %M" -o "$out/time.txt" "$@" >/dev/null
  awk '{ printf "%s %.1f\n", $1, $2 / 1024 }' "$out/time.txt"
}

echo "== load before: $(uptime)"
results="$out/large.txt"
: >"$results"
for ((round = 1; round <= runs; ++round)); do
  for tool in engine fd find; do
    case $tool in
      engine) cmd=("$exe" search --location "$folder" --attr Hidden=ignore) ;;
      fd) cmd=(fdfind --hidden --no-ignore . "$folder") ;;
      find) cmd=(find "$folder") ;;
    esac
    line=$(measure "${cmd[@]}")
    echo "$tool $line" >>"$results"
    printf '   round %d %-6s %6s s  %7s MB peak\n' "$round" "$tool" ${line}
  done
done
echo "== load after: $(uptime)"
python3 - "$results" <<'PY'
import statistics, sys
rows = {}
for line in open(sys.argv[1]):
    tool, wall, mb = line.split()
    rows.setdefault(tool, []).append((float(wall), float(mb)))
med = {t: (statistics.median(w for w, _ in v), statistics.median(m for _, m in v))
       for t, v in rows.items()}
print("== listing one large folder: medians")
for t in ("engine", "fd", "find"):
    print("   %-6s %7.3f s  %7.1f MB peak" % (t, med[t][0], med[t][1]))
print("   engine / fd   = %.2f time, %.2f memory" % (med["engine"][0] / med["fd"][0],
                                                     med["engine"][1] / med["fd"][1]))
print("   engine / find = %.2f time, %.2f memory" % (med["engine"][0] / med["find"][0],
                                                     med["engine"][1] / med["find"][1]))
PY

[[ $delete == yes ]] || exit 0
if [[ $(id -u) -ne 0 ]] || ! command -v unshare >/dev/null; then
  echo "== deletion: needs root and unshare (a private mount namespace); skipped"
  exit 0
fi
echo "== Quick clear's deletion of $entries files, in a private tmpfs world"
unshare -m --propagation private bash -euo pipefail -s "$exe" "$base/world" "$entries" \
  "$bench" <<'SH'
exe=$1 world=$2 entries=$3 bench=$4
mkdir -p "$world"
# Nothing outside these empty file systems can be reached from here on.
mount -t tmpfs -o size=2g tmpfs "$world"
mount -t tmpfs tmpfs /tmp
mount -t tmpfs tmpfs /var/tmp
for d in home config data cache runtime tmp settings; do mkdir -p "$world/$d"; done
chmod 700 "$world/runtime"
printf '[QC]\nTempDir=1\nWindowsTempDir=0\nCache=0\nHistory=0\nCookies=0\nRecent=0\n' \
  >"$world/settings/Config.ini"
python3 - "$world/tmp/large" "$entries" <<'PY'
import os, random, sys
folder, count = sys.argv[1], int(sys.argv[2])
stems = ["report", "photo", "IMG_", "notes", "index", "main", "data", "Setup", "readme"]
exts = [".txt", ".doc", ".jpg", ".png", ".c", ".h", ".tmp", ".log", ".json", ""]
rnd = random.Random(1)
os.makedirs(folder)
for i in range(count):
    open(os.path.join(folder, rnd.choice(stems) + str(i) + rnd.choice(exts)), "wb").close()
PY
env HOME="$world/home" XDG_CONFIG_HOME="$world/config" XDG_DATA_HOME="$world/data" \
  XDG_CACHE_HOME="$world/cache" XDG_RUNTIME_DIR="$world/runtime" TMPDIR="$world/tmp" \
  XDG_DATA_DIRS="$world/none" XDG_CONFIG_DIRS="$world/none" \
  /usr/bin/time -f "%e %M" -o "$world/time.txt" \
  "$exe" --config-dir "$world/settings" qc --delete >"$world/qc.out" 2>"$world/qc.err" || true
left=$(find "$world/tmp" -type f | wc -l)
read -r wall kb <"$world/time.txt"
printf '   qc --delete: %s s, %.1f MB peak; %s files left; %s\n' "$wall" "$(echo "$kb/1024" | bc -l)" \
  "$left" "$(tail -n 1 "$world/qc.out")"
SH
