#!/bin/bash
# Bash completion of kelvaro and kelvaro-sim: each case is the words typed so
# far (the last one is being completed) and the words offered.
# Usage: completion_test.sh COMPLETION_FILE KELVARO_SIM KELVARO
set -u
source "$1"
sim=$(realpath "$2")
real=$(realpath "$3")  # whose --help names the types
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" && mkdir sub && touch a.bin A.HEX

failures=0
# expect "OFFERED" WORD...: completes the last WORD; '=' stands alone, as
# bash splits "--type=27" into --type, = and 27
expect() {
  local want=$1
  shift
  COMP_WORDS=("$@")
  COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
  COMPREPLY=()
  _kelvaro
  local got
  got=$(printf '%s\n' "${COMPREPLY[@]}" | sort | xargs)
  if [[ $got != "$want" ]]; then
    echo "FAILED: ${*@Q} offers '$got', expected '$want'"
    failures=$((failures + 1))
  fi
}

slots="0 1 10 11 12 13 14 15 2 3 4 5 6 7 8 9"
# the chip types as kelvaro-sim's --help lists them
types=$("$sim" --help | grep -- '^  --type ' | cut -d';' -f1 | grep -oE '[0-9]{4,}' | sort | xargs)
[[ -n $types ]] || { echo "FAILED: kelvaro-sim --help lists no chip type"; exit 1; }
# kelvaro's own command line
expect "1 2 3" kelvaro ""
expect "$slots" kelvaro 2 ""
expect "1 10 11 12 13 14 15" kelvaro 2 1
expect "B L P V" kelvaro 1 0 ""
expect "--help --intelligent --reads= --type --version" kelvaro --
expect "27128 2716" "$real" --type 271
expect "$types" "$real" --type = ""
expect "B L P V" kelvaro --type 2716 --intelligent = 25 1 0 ""
expect "1 2 3" kelvaro --type = 27C64 ""
expect "1 2 3" kelvaro --intelligent ""
expect "B L P V" kelvaro --intelligent = 25,3 1 0 ""
expect "a.bin" kelvaro --intelligent 1 0 B a
expect "B L P V" "$sim" --stats -- --intelligent 1 0 ""
expect "1 2 3 4 5 6 7 8 9" kelvaro --reads = ""
expect "3" kelvaro --reads = 3
expect "B L P V" kelvaro --reads = 3 1 0 ""
expect "0 1 2 3 4 5" kelvaro --reads = 3 --type 2764 1 0 L x.bin 0 16 ""
expect "A.HEX a.bin sub" kelvaro 1 0 L ""
expect "a.bin" kelvaro 1 0 B a
expect "A.HEX a.bin sub" kelvaro 1 0 V ""
expect "" kelvaro 1 0 P ""
expect "" kelvaro 1 0 p 0 ""
expect "" kelvaro 1 0 L x.bin 0 ""
expect "0 1 2 3 4 5" kelvaro 1 0 L x.bin 0 16 ""
expect "0 1 2 3 4 5" kelvaro 1 0 l x.bin 0 16 ""
expect "" kelvaro 1 0 B a.bin 0 16 ""
expect "" kelvaro 1 0 L x.bin 0 16 1 ""
# kelvaro-sim's options, then kelvaro's command line
expect "--trace --type" "$sim" --t
expect "$types" "$sim" --type ""
expect "27128 2716" "$sim" --type 271
expect "$types" "$sim" --type =
expect "27256" "$sim" --type = 2725
expect "$slots" "$sim" --slot ""
expect "1 2 3" "$sim" --box-port ""
expect "a.bin" "$sim" --chip a
expect "A.HEX" "$sim" --stats --trace = A
expect "" "$sim" --pulse ""
expect "" "$sim" --weak ""
expect "1 2 3" "$sim" --stats --slot 3 ""
expect "B L P V" "$sim" --stats -- 1 0 ""
expect "--reads=" "$sim" --stats -- --r
expect "B L P V" "$sim" --chip c.bin -- --reads = 2 1 0 ""
expect "" "$sim" --unstable ""
expect "1 2 3" "$sim" --chip = c.bin --no-vpp --type 2716 ""
expect "0 1 2 3 4 5" "$sim" --chip = c.bin --type 2716 1 0 L x.bin 0 16 ""
expect "--chip" "$sim" --stats --trace t.txt --c
expect "$slots" "$sim" --stats 1 ""

for program in kelvaro kelvaro-sim; do
  complete -p "$program" | grep -q -- "-F _kelvaro" || { echo "FAILED: $program has no completion"; failures=1; }
done
[[ $failures == 0 ]] || exit 1
echo "all completion cases passed"
