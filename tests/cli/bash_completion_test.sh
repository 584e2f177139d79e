#!/usr/bin/env bash
# Runs the bash completion that ostrel-clean prints as bash runs it on Tab: COMP_WORDS and
# COMP_CWORD set, the function of `complete -p ostrel-clean` called, COMPREPLY read.
#   bash_completion_test.sh PROGRAM
set -euo pipefail
program=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
export HOME=$scratch/home TMPDIR=$scratch XDG_CONFIG_HOME=$scratch/config
mkdir -p "$HOME" "$scratch/folder one" "$scratch/folder two" "$scratch/other"

script=$scratch/ostrel-clean.bash
"$program" completions bash >"$script"
# A completion runs in the user's interactive shell, without -e and -u.
set +eu
# shellcheck disable=SC1090
source "$script"
function=$(complete -p ostrel-clean | sed -n 's/.*-F \([^ ]*\) .*/\1/p')
[ -n "$function" ] || { echo "no completion function for ostrel-clean"; exit 1; }

failures=0
# expect "WORDS..." "WANTED" [any-order]: the completions of the last word are exactly WANTED
# (file names come in the order the file system lists them: compared sorted).
expect() {
  local -a words
  read -r -a words <<<"$1"
  [[ $1 == *" " ]] && words+=("")
  COMP_WORDS=(ostrel-clean "${words[@]}")
  COMP_CWORD=${#words[@]}
  COMPREPLY=()
  "$function" ostrel-clean "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
  local got="${COMPREPLY[*]}"
  if [ "${3:-}" = any-order ] && [ ${#COMPREPLY[@]} -gt 0 ]; then
    got=$(printf '%s\n' "${COMPREPLY[@]}" | LC_ALL=C sort | paste -sd ' ')
  fi
  if [ "$got" != "$2" ]; then
    echo "FAIL: ostrel-clean $1<Tab> gave '$got', expected '$2'"
    failures=$((failures + 1))
  fi
}

expect "f" "fc"
expect "c" "completions"
expect "--c" "--config-dir"
expect "--lang French d" "drives dups"
expect "--config-dir $scratch/folder f" "fc"
expect "--config-dir $scratch/fo" "$scratch/folder one $scratch/folder two" any-order
expect "fc --c" "--category"
expect "fc --category tmp,l" "tmp,log"
expect "fc --drive $scratch/ot" "$scratch/other"
expect "fc --delete --d" "--drive --delete"
expect "pp " "--drive --delete --trash --json --null --quiet --help"
expect "u" "undo"
expect "undo --" "--list --help"
expect "search --no-" "--no-subfolders"
expect "search --name " ""
expect "completions z" "zsh"
expect "nosuch --" ""

[ "$failures" -eq 0 ] && echo "bash completion: all cases passed"
exit $((failures > 0))
