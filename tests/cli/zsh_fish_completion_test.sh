#!/usr/bin/env bash
# The zsh and fish completions that ostrel-clean prints: zsh parses its script, fish completes
# with it as on Tab.
#   zsh_fish_completion_test.sh PROGRAM
set -euo pipefail
program=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
export HOME=$scratch/home TMPDIR=$scratch XDG_CONFIG_HOME=$scratch/config \
  XDG_DATA_HOME=$scratch/data XDG_CACHE_HOME=$scratch/cache
mkdir -p "$HOME"

"$program" completions zsh >"$scratch/_ostrel-clean"
zsh -n "$scratch/_ostrel-clean"

"$program" completions fish >"$scratch/ostrel-clean.fish"
failures=0
# expect "COMMAND LINE" "WANTED": fish offers exactly WANTED (the words, without descriptions).
expect() {
  local got
  got=$(fish --no-config -c "source '$scratch/ostrel-clean.fish'; complete -C '$1'" |
    cut -f1 | tr '\n' ' ')
  if [ "$got" != "$2 " ]; then
    echo "FAIL: fish: $1<Tab> gave '$got', expected '$2'"
    failures=$((failures + 1))
  fi
}
expect "ostrel-clean f" "fc"
expect "ostrel-clean fc --c" "--category"
expect "ostrel-clean fc --category " "arh err idx log old prm sdk tmp"
expect "ostrel-clean completions " "bash fish zsh"

[ "$failures" -eq 0 ] && echo "zsh and fish completion: all cases passed"
exit $((failures > 0))
