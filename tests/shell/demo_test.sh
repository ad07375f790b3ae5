#!/bin/bash
# make demo's script on the built programs: every run it shows ends as the
# demo says it does, and every comparison it makes holds.
# Usage: demo_test.sh SOURCE_DIR BUILD_DIR
set -u
out=$(mktemp)
trap 'rm -f "$out"' EXIT
bash "$1/scripts/demo" "$2" >"$out" 2>&1
code=$?
if [[ $code != 0 ]] || grep -q '^DIFFERENT' "$out"; then
  echo "FAILED: the demo ended with $code"
  tail -40 "$out"
  exit 1
fi
