#!/usr/bin/env bash
# The script forms of the listings, read as a script reads them: --json parsed by Python's json
# module and --null fed to xargs -0, over names with a tab, a newline and bytes that are not
# UTF-8, which must come back exactly.
#   script_output_test.sh PROGRAM
set -euo pipefail
program=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
export HOME=$scratch/home TMPDIR=$scratch XDG_CONFIG_HOME=$scratch/config \
  XDG_DATA_HOME=$scratch/data XDG_CACHE_HOME=$scratch/cache
mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_CACHE_HOME" "$scratch/settings"
tree=$scratch/tree
mkdir -p "$tree/sub" "$tree/empty one" "$tree/"$'e\tm' "$tree/"$'bad\xff' "$tree/full"
printf 'abc' >"$tree/plain.tmp"
printf '12345' >"$tree/"$'tab\there.tmp'
printf 'x' >"$tree/"$'new\nline.tmp'
printf 'xyz' >"$tree/"$'bad\xff\xfe.tmp'
printf 'ok' >"$tree/"$'\xc3\xbcml\xc3\xa4ut.tmp'
printf '' >"$tree/sub/"$'q"uote\\.tmp'
printf 'keep' >"$tree/full/keep.txt"
touch -d '2026-01-02 03:04:05' "$tree/plain.tmp"

run() { "$program" --config-dir "$scratch/settings" "$@"; }

# check.py KIND LISTING: the JSON listing holds exactly the files (or empty folders) of the tree
# that KIND names, each path rebuilt exactly, with sizes and times as the system has them.
cat >"$scratch/check.py" <<'PY'
import datetime, json, os, re, sys

kind, listing, tree = sys.argv[1], sys.argv[2], os.fsencode(sys.argv[3])
with open(listing, "rb") as f:
    data = f.read()
data.decode("utf-8")  # JSON text is UTF-8 throughout
lines = data.split(b"\n")
assert lines[-1] == b"", "the listing ends with a line end"
objects = [json.loads(line) for line in lines[:-1]]
summary = objects.pop()
assert summary.get("summary") is True, summary
assert all("summary" not in o for o in objects)

def exact(o):
    if "path_hex" in o:
        return bytes.fromhex(o["path_hex"])
    return o["path"].encode("utf-8")

found = {}
for o in objects:
    path = exact(o)
    assert path not in found, path
    found[path] = o
    if "path_hex" not in o:
        assert o["path"] == o["folder"] + o["name"], o
    else:
        try:
            path.decode("utf-8")
            raise AssertionError("path_hex on a valid UTF-8 path")
        except UnicodeDecodeError:
            pass

want = set()
for folder, dirs, files in os.walk(tree):
    if kind == "tmp":
        want |= {os.path.join(folder, n) for n in files if n.endswith(b".tmp")}
    elif kind == "empty":
        want |= {os.path.join(folder, d) for d in dirs
                 if not os.listdir(os.path.join(folder, d))}
assert set(found) == want, (sorted(found), sorted(want))

stamp = re.compile(r"^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d[+-]\d\d:\d\d$")
total = 0
for path, o in found.items():
    st = os.lstat(path)
    size = st.st_size if kind == "tmp" else 0
    assert o["size"] == size, (path, o)
    total += o["size"]
    for field in ("created", "modified", "accessed"):
        assert stamp.match(o[field]), o[field]
    modified = datetime.datetime.fromisoformat(o["modified"]).timestamp()
    assert modified == int(st.st_mtime), (path, o["modified"], st.st_mtime)
    assert isinstance(o["attributes"], list)
    assert ("Directory" in o["attributes"]) == (kind == "empty"), o
assert summary["rows"] == len(found) and summary["bytes"] == total, summary
for o in found.values():
    if o["name"] == "plain.tmp":
        local = datetime.datetime.fromisoformat(o["modified"])
        assert local.replace(tzinfo=None) == datetime.datetime(2026, 1, 2, 3, 4, 5), o
PY

failures=0
check() {
  if ! python3 "$scratch/check.py" "$1" "$2" "$tree"; then
    echo "FAIL: $3"
    failures=$((failures + 1))
  fi
}

run search --location "$tree" --name '*.tmp' --json >"$scratch/search.json"
check tmp "$scratch/search.json" "search --json"
run search --location "$tree" --name '*.tmp' --json --threaded >"$scratch/threaded.json"
check tmp "$scratch/threaded.json" "search --json --threaded"
run fc --drive "$tree" --category tmp --json >"$scratch/fc.json"
check tmp "$scratch/fc.json" "fc --json"
run pp --drive "$tree" --json >"$scratch/pp.json"
check empty "$scratch/pp.json" "pp --json"

# --null: the paths alone, each ended by a NUL; xargs -0 reaches exactly those files.
run search --location "$tree" --name '*.tmp' --null >"$scratch/search.null"
count=$(tr -cd '\0' <"$scratch/search.null" | wc -c)
if [ "$count" -ne 6 ] || [ "$(tail -c1 "$scratch/search.null" | od -An -tx1 | tr -d ' ')" != 00 ]; then
  echo "FAIL: search --null wrote $count paths or did not end with NUL"
  failures=$((failures + 1))
fi
xargs -0 rm -- <"$scratch/search.null"
left=$(find "$tree" -name '*.tmp' | wc -l)
if [ "$left" -ne 0 ] || [ ! -f "$tree/full/keep.txt" ]; then
  echo "FAIL: xargs -0 over search --null left $left .tmp files or removed another"
  failures=$((failures + 1))
fi

run pp --drive "$tree" --null >"$scratch/pp.null"
python3 - "$scratch/pp.null" "$tree" <<'PY' || { echo "FAIL: pp --null"; failures=$((failures + 1)); }
import os, sys
paths = open(sys.argv[1], "rb").read().split(b"\0")
assert paths.pop() == b""
tree = os.fsencode(sys.argv[2])
want = {os.path.join(tree, n) for n in (b"empty one", b"e\tm", b"bad\xff", b"sub")}
assert set(paths) == want, (paths, want)
PY

[ "$failures" -eq 0 ] || exit 1
echo "all script output checks passed"
