#!/bin/bash
# The virtual-machine test's kernel: make unit-tests fetches none before the
# unit tests, and the test itself, where the kernel cannot be fetched, is
# skipped (exit 77) with the reason instead of failing.
# Usage: vm_kernel_test.sh SOURCE_DIR
set -u
source=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAILED: $*"; exit 1; }

# make -n shows the commands, its own recursions included, and runs none else.
make -n -C "$source" unit-tests BUILD="$work/build" >"$work/plan" 2>&1 || fail "make -n unit-tests: $(tail -n 3 "$work/plan")"
grep -q 'scripts/test-suite' "$work/plan" || fail "make -n unit-tests runs no test-suite: $(cat "$work/plan")"
! grep -q 'fetch-vm-kernel' "$work/plan" || fail "make unit-tests fetches the kernel: $(grep fetch-vm-kernel "$work/plan")"

# An apt that knows no kernel package and cannot update its lists.
mkdir "$work/bin"
printf '#!/bin/sh\nexit 0\n' >"$work/bin/apt-cache"
printf '#!/bin/sh\nexit 100\n' >"$work/bin/apt-get"
chmod +x "$work/bin/apt-cache" "$work/bin/apt-get"
PATH=$work/bin:$PATH bash "$source/tests/vm/run-vm-test" "$work/build" /bin/true /bin/true /bin/true \
  /bin/true /bin/true /bin/true /bin/true >"$work/out" 2>&1
code=$?
[[ $code == 77 ]] || fail "without a kernel to be had: exit $code, not 77: $(tail -n 3 "$work/out")"
grep -q "^virtual machine: skipped: no kernel in $work/build/vm/kernel, and fetching it failed: " "$work/out" ||
  fail "no reason given: $(cat "$work/out")"
[[ ! -e $work/build/vm/run ]] || fail "the machine was prepared all the same"
echo "vm kernel: none fetched by make unit-tests; the test skipped with its reason"
