#!/usr/bin/env bash
# installed_programs_test.sh ROOT VERSION PROGRAM...
# The programs of an installation under ROOT run from there: --version and --help of each,
# vexa4's refusal of any other argument, vexa4 computing an installed example in a scratch
# folder in both of its modes, and the editor starting offscreen on an installed example.
set -uo pipefail
root=$(cd "$1" && pwd) version=$2
shift 2
# shellcheck source=installed_checks.sh
source "$(dirname "$0")/installed_checks.sh" "$@"

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
examples=$root/share/doc/mibo/examples

# run DIR PROGRAM ARGS...: runs an installed program in DIR with no display and an empty
# standard input; leaves its status, standard output and standard error in $status, $out, $err.
run() {
  local dir=$1 program=$2
  shift 2
  (cd "$dir" && env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM \
     "$root/bin/$program" "$@" < /dev/null > "$scratch/out" 2> "$scratch/err")
  status=$?
  out=$(cat "$scratch/out")
  err=$(cat "$scratch/err")
}

# compute FOLDER EXAMPLE ANSWER: an installed example copied as mibo25.dat into a new scratch
# FOLDER and computed there by vexa4, given ANSWER to its question then Enter; its console
# output goes to FOLDER/console.txt, its status to $status.
compute() {
  mkdir -p "$scratch/$1"
  cp "$examples/$2" "$scratch/$1/mibo25.dat"
  (cd "$scratch/$1" && printf '%s\n\n' "$3" | "$root/bin/vexa4" > console.txt 2>&1)
  status=$?
}

# --version and --help: status 0, nothing on standard error, and no window (there is no
# display), for every program.
mkdir -p "$scratch/empty"
for p in "${programs[@]}"; do
  run "$scratch/empty" "$p" --version
  first=${out%%$'\n'*}
  [ "$status" -eq 0 ] && [ -z "$err" ] || fail "$p --version: status $status, error output \"$err\""
  [[ $first == *"$p"* && $first == *" $version"* ]] ||
    fail "$p --version prints \"$first\", without its name and version $version"
  run "$scratch/empty" "$p" --help
  [ "$status" -eq 0 ] && [ -z "$err" ] && [ -n "$out" ] ||
    fail "$p --help: status $status, error output \"$err\""
  [ -z "$(ls -A "$scratch/empty")" ] || fail "$p --version or --help wrote in its folder"
done

if is_program vexa4; then
  # The help is French and names the options.
  run "$scratch/empty" vexa4 -h
  [[ $out == "Utilisation : vexa4 [--help | --version]"* && $out == *"--version"* ]] ||
    fail "vexa4 -h prints \"${out%%$'\n'*}\""

  # Anything else is refused before the instrument is even read: status 2, one French line
  # naming the argument, nothing on standard output, no result file.
  mkdir -p "$scratch/refused"
  cp "$examples/flute.dat" "$scratch/refused/mibo25.dat"
  while IFS='|' read -r args expected; do
    # shellcheck disable=SC2086  # the arguments of a case are split on purpose
    run "$scratch/refused" vexa4 $args
    [ "$status" -eq 2 ] || fail "vexa4 $args: status $status, not 2"
    [[ $err == *"$expected"* ]] || fail "vexa4 $args: \"$err\" does not say \"$expected\""
    [ -z "$out" ] || fail "vexa4 $args wrote \"$out\" on its standard output"
    [ "$(ls "$scratch/refused")" = "mibo25.dat" ] || fail "vexa4 $args touched its folder"
  done <<'CASES'
--bogus|option inconnue « --bogus »
-x|option inconnue « -x »
mibo25.dat|argument inattendu « mibo25.dat »
--help --bogus|option inconnue « --bogus »
--version extra|argument inattendu « extra »
CASES

  # An installed example computed in a scratch folder, every fingering: answer 0, then Enter.
  compute all clarinette.dat 0
  [ "$status" -eq 0 ] || fail "vexa4 on clarinette.dat, every fingering: status $status"
  question=" donner le no du doigte que vous voulez calculer:  "
  [ "$(head -n 1 "$scratch/all/console.txt")" = "$question" ] ||
    fail "vexa4 did not begin with its question"
  [ "$(tail -n 1 "$scratch/all/console.txt")" = "Press Enter to Continue." ] ||
    fail "vexa4 did not end with its pause"
  # One line per fingering in each intonation file, one block per fingering in the results
  # table (each ends with a dotted line; three more close the header below its first line).
  rows=$(wc -l < "$scratch/all/justess.out")
  [ "$rows" -gt 1 ] || fail "justess.out holds $rows lines"
  [ "$(wc -l < "$scratch/all/ pitch.out")" -eq "$rows" ] ||
    fail "' pitch.out' and justess.out differ in length"
  dotted=$(sed -n '/^   NOTE     JUSTESSE/,$p' "$scratch/all/mibo25.out" |
    grep -cE '^ \.{54} \.{16}$')
  [ "$dotted" -eq $((rows + 3)) ] ||
    fail "mibo25.out holds $((dotted - 3)) result blocks, not $rows"
  for f in zim.out press.out; do
    [ -f "$scratch/all/$f" ] && [ ! -s "$scratch/all/$f" ] ||
      fail "$f is not there and empty after every fingering"
  done

  # One fingering: answer 1.
  compute one saxophone.dat 1
  [ "$status" -eq 0 ] || fail "vexa4 on saxophone.dat, fingering 1: status $status"
  [ "$(wc -l < "$scratch/one/zim.out")" -eq 300 ] || fail "zim.out of fingering 1 is not 300 lines"
  [ -s "$scratch/one/press.out" ] || fail "press.out of fingering 1 is empty"
fi

if is_program MiboEdit; then
  run "$scratch/empty" MiboEdit --help
  [[ $out == "Utilisation : MiboEdit"* ]] || fail "MiboEdit --help prints \"${out%%$'\n'*}\""
  # Started offscreen on an installed example, the editor is still running three seconds later
  # (a missing library or plugin, or a crash, ends it at once).
  mkdir -p "$scratch/editor"
  (cd "$scratch/editor" && QT_QPA_PLATFORM=offscreen \
     timeout 3 "$root/bin/MiboEdit" "$examples/flute.dat" > editor.log 2>&1)
  status=$?
  [ "$status" -eq 124 ] ||
    fail "MiboEdit ended with status $status: $(cat "$scratch/editor/editor.log")"
fi

if is_program miboaccord; then
  # The installed tuner works on a copy of an installed example in a folder of its own, writes
  # the tuned copy beside it and leaves the example as it was.
  mkdir -p "$scratch/tuner"
  cp "$examples/flute.dat" "$scratch/tuner/flute.dat"
  (cd "$scratch/tuner" && "$root/bin/miboaccord" flute.dat --budget 300 < /dev/null > tuner.log 2>&1)
  status=$?
  [ "$status" -eq 0 ] || fail "miboaccord on flute.dat: status $status: $(cat "$scratch/tuner/tuner.log")"
  [ -s "$scratch/tuner/flute-accorde.dat" ] || fail "miboaccord wrote no flute-accorde.dat"
  cmp -s "$scratch/tuner/flute.dat" "$examples/flute.dat" || fail "miboaccord changed the file it read"
fi

if [ "$failures" -gt 0 ]; then
  echo "$failures check(s) failed"
  exit 1
fi
echo "the programs under $root run: ${programs[*]}"
