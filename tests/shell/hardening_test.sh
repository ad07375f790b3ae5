#!/bin/bash
# Debian's hardening on each program: hardening-check finds stack protector,
# fortified calls, PIE, RELRO and BIND_NOW; control-flow protection too where
# the C library's own start files carry its mark (else no program linked with
# them can). Skipped (77) where hardening-check (devscripts) is missing.
# Usage: hardening_test.sh PROGRAM...
set -eu
command -v hardening-check >/dev/null || { echo "hardening-check is not installed"; exit 77; }
options=()
start=$(${CXX:-c++} -print-file-name=Scrt1.o)
if ! readelf -n "$start" 2>/dev/null | grep -q 'x86 feature: IBT'; then
  echo "$start carries no control-flow mark: that check is left out"
  options+=(--nocfprotection)
fi
hardening-check "${options[@]}" "$@"
