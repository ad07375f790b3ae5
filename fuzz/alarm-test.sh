#!/bin/bash
# fuzz/alarm-test.sh [DIR]: runs the whole-run fuzzer past libFuzzer's timeout
# alarms. With -timeout=2 libFuzzer sends itself SIGALRM every 2 s to look
# for a slow input; a run must hand it on to libFuzzer, not take it for a
# break, so the campaign runs to its end.
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
dir="$(cd "${1:-$root/build-fuzz}" && pwd)"
fuzzer="$dir/command_line_fuzz"
[ -x "$fuzzer" ] || { echo "alarm-test: $fuzzer is missing; run \`make fuzzers\` first" >&2; exit 1; }

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir "$work/corpus"
seconds=5
status=0
"$fuzzer" -seed=1 -timeout=2 -max_total_time=$seconds -max_len=512 -close_fd_mask=2 \
  -print_final_stats=1 "$work/corpus" "$root/fuzz/seeds/command_line_fuzz" 2>"$work/log" ||
  status=$?
if [ $status -ne 0 ] || ! grep -q '^Done [0-9]* runs in [0-9]* second' "$work/log"; then
  tail -n 20 "$work/log" >&2
  echo "alarm-test: the fuzzer ended with $status before its $seconds s were up" >&2
  exit 1
fi
echo "alarm-test: command_line_fuzz ran its $seconds s through libFuzzer's alarms"
