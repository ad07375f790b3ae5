#!/bin/bash
# fuzz/run-fuzzers.sh in a directory without fuzzers: it fails with a message
# that names what builds them, and runs nothing of it itself.
# Usage: run_fuzzers_test.sh SOURCE_DIR
set -u
runner=$(realpath "$1")/fuzz/run-fuzzers.sh
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAILED: $*"; echo "--- it wrote:"; cat "$work/errors"; exit 1; }

# A make that only notes that it ran.
mkdir "$work/bin" "$work/fuzz"
printf '#!/bin/sh\ntouch "%s/make-ran"\n' "$work" >"$work/bin/make"
chmod +x "$work/bin/make"

PATH=$work/bin:$PATH bash "$runner" 1 "$work/fuzz" 2>"$work/errors"
code=$?
[[ $code == 1 ]] || fail "exit $code, not 1"
[[ ! -e $work/make-ran ]] || fail "its message ran make"
grep -q "no \*_fuzz binaries in $work/fuzz; run 'make fuzzers' first" "$work/errors" || fail "the message does not name make fuzzers"
echo "run-fuzzers.sh: the missing fuzzers reported, nothing run"
