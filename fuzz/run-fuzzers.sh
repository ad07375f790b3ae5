#!/bin/bash
# Runs every *_fuzz binary in DIR (default build-fuzz) for SECONDS each,
# keeping each target's corpus in DIR/corpus/<target>. Fails on the first
# target that finds a crash; its reproducer is left in DIR.
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
seconds="${1:?usage: run-fuzzers.sh SECONDS [DIR]}"
dir="${2:-$root/build-fuzz}"

shopt -s nullglob
targets=("$dir"/*_fuzz)
if [ ${#targets[@]} -eq 0 ]; then
  echo "run-fuzzers: no *_fuzz binaries in $dir; run fuzz/build-fuzzers.sh first" >&2
  exit 1
fi
for target in "${targets[@]}"; do
  name="$(basename "$target")"
  corpus="$dir/corpus/$name"
  mkdir -p "$corpus"
  echo "run-fuzzers: $name for $seconds s"
  "$target" -max_total_time="$seconds" -max_len=512 -print_final_stats=1 \
    -artifact_prefix="$dir/$name-" "$corpus" 2>"$dir/$name.log" ||
    { tail -n 40 "$dir/$name.log" >&2; echo "run-fuzzers: $name failed" >&2; exit 1; }
  grep -E '^stat::number_of_executed_units' "$dir/$name.log" || true
done
