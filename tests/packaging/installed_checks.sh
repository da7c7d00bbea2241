# shellcheck shell=bash
# Sourced by the installation tests with the names of the programs (an empty name, from a program
# this build does not define, is dropped): sets programs and failures, and defines fail, which
# prints and counts a failed check, and is_program, true for one of the programs.
programs=()
for p in "$@"; do [ -n "$p" ] && programs+=("$p"); done

failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}
is_program() { [[ " ${programs[*]} " == *" $1 "* ]]; }
