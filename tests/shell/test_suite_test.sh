#!/bin/bash
# scripts/test-suite on a small project of its own: a failure shows the end of
# its output with long lines cut, a skipped test its reason, and what a test
# leaves in TMPDIR is named and removed.
# Usage: test_suite_test.sh SOURCE_DIR
set -eu
runner=$(realpath "$1")/scripts/test-suite
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAILED: $*"; echo "--- the runner showed:"; cat "$work/shown"; exit 1; }

mkdir "$work/project"
cat >"$work/project/long_failure.sh" <<'SCRIPT'
seq 1 100
printf '%0354574d\n' 0
echo the last line
exit 1
SCRIPT
cat >"$work/project/script_skip.sh" <<'SCRIPT'
echo checking
echo no frobnicator here
exit 77
SCRIPT
cat >"$work/project/gtest_skip.sh" <<'SCRIPT'
echo '[ RUN      ] A.B'
echo 'a_test.cpp:5: Skipped'
echo 'root reads every file'
echo '[  SKIPPED ] A.B (0 ms)'
SCRIPT
cat >"$work/project/CMakeLists.txt" <<'PROJECT'
cmake_minimum_required(VERSION 3.20)
project(runner_check NONE)
enable_testing()
foreach(name long_failure script_skip gtest_skip)
  add_test(NAME ${name} COMMAND sh ${CMAKE_SOURCE_DIR}/${name}.sh)
endforeach()
set_tests_properties(script_skip PROPERTIES SKIP_RETURN_CODE 77)
set_tests_properties(gtest_skip PROPERTIES SKIP_REGULAR_EXPRESSION "\\[  SKIPPED \\]")
add_test(NAME litter COMMAND sh -c "touch \"$TMPDIR/litter.txt\"")
PROJECT
cmake -S "$work/project" -B "$work/build" >/dev/null

code=0
TMPDIR=$work bash "$runner" "$work/build" 2 >"$work/shown" 2>&1 || code=$?
[[ $code != 0 ]] || fail "a failing test ended the run with 0"
longest=$(awk '{ if (length($0) > n) n = length($0) } END { print n }' "$work/shown")
((longest < 300)) || fail "a line of $longest characters was shown"
grep -q '^the last line$' "$work/shown" || fail "the failure's last line was not shown"
grep -q '^0* \[\.\.\. [0-9]* more characters\]$' "$work/shown" || fail "the long line is not cut with its count"
grep -q 'earlier lines of its output in' "$work/shown" || fail "the failure's first lines were not left out"
! grep -qx '1' "$work/shown" || fail "the failure's first line was shown"
grep -q '^  script_skip: no frobnicator here$' "$work/shown" || fail "the script's skip reason is missing"
grep -q '^  gtest_skip: root reads every file$' "$work/shown" || fail "the gtest skip reason is missing"
grep -q 'Left behind in TMPDIR by the tests (removed): litter.txt' "$work/shown" || fail "the litter is not named"
[[ ! -e $work/build/Testing/tmp ]] || fail "the tests' TMPDIR is still there"
echo "the runner shows failures, skips and litter as it should"
