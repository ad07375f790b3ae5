#!/bin/bash
# Runs every *_fuzz binary in DIR (default build-fuzz) for SECONDS each,
# keeping each target's corpus in DIR/corpus/<target> and starting from the
# seeds in fuzz/seeds/<target> as well. Fails on the first target that finds
# a crash; its reproducer is left in DIR.
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
seconds="${1:?usage: run-fuzzers.sh SECONDS [DIR]}"
# Absolute: a target may change its working directory.
dir="$(cd "${2:-$root/build-fuzz}" && pwd)"

# The targets' temporary files stay in DIR, whatever way a run ends.
export TMPDIR="$dir/tmp"
rm -rf "$TMPDIR" && mkdir -p "$TMPDIR"
trap 'rm -rf "$TMPDIR"' EXIT

shopt -s nullglob
targets=("$dir"/*_fuzz)
if [ ${#targets[@]} -eq 0 ]; then
  echo "run-fuzzers: no *_fuzz binaries in $dir; run 'make fuzzers' first" >&2
  exit 1
fi
for target in "${targets[@]}"; do
  name="$(basename "$target")"
  corpus="$dir/corpus/$name"
  mkdir -p "$corpus"
  seeds=()
  [ -d "$root/fuzz/seeds/$name" ] && seeds=("$root/fuzz/seeds/$name")
  echo "run-fuzzers: $name for $seconds s"
  # The program's own messages on stderr (runtime error reasons) would fill
  # the log: -close_fd_mask=2 drops them, and libFuzzer and the sanitizers
  # still report there.
  "$target" -max_total_time="$seconds" -max_len=512 -timeout=60 -close_fd_mask=2 \
    -print_final_stats=1 -artifact_prefix="$dir/$name-" "$corpus" "${seeds[@]}" \
    2>"$dir/$name.log" ||
    { tail -n 40 "$dir/$name.log" >&2; echo "run-fuzzers: $name failed" >&2; exit 1; }
  grep -E '^stat::number_of_executed_units' "$dir/$name.log" || true
done
