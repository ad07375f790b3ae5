#!/bin/bash
# Builds every fuzz/*_fuzz.cpp into OUTDIR (default build-fuzz) with clang's
# libFuzzer, AddressSanitizer and UndefinedBehaviorSanitizer. The program's
# sources go into one archive per subsystem, so each target links only what
# it uses. Set FUZZ_CXX to pick the compiler.
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
out="$(mkdir -p "${1:-$root/build-fuzz}" && cd "${1:-$root/build-fuzz}" && pwd)"
# Subsystems the targets may use, callers before callees.
subsystems=(records platform)

flags=(-std=c++20 -g -O1 -fno-omit-frame-pointer -Wall -Wextra -Wpedantic
       -fsanitize=address,undefined -fno-sanitize-recover=undefined
       -D_GLIBCXX_ASSERTIONS -I"$root/src")

# A clang that links libFuzzer.
probe="$out/probe.cpp"
cat >"$probe" <<'PROBE'
#include <cstddef>
#include <cstdint>
extern "C" int LLVMFuzzerTestOneInput(const uint8_t*, size_t) { return 0; }
PROBE
compiler=""
for candidate in ${FUZZ_CXX:-} clang++-19 clang++-18 clang++-17 clang++-16 clang++-15 clang++; do
  command -v "$candidate" >/dev/null 2>&1 || continue
  if "$candidate" "${flags[@]}" -fsanitize=fuzzer "$probe" -o "$out/probe" 2>/dev/null; then
    compiler="$candidate"
    break
  fi
done
rm -f "$probe" "$out/probe"
if [ -z "$compiler" ]; then
  echo "build-fuzzers: no clang++ with libFuzzer found" >&2
  echo "build-fuzzers: install clang and libclang-rt-14-dev" >&2
  exit 1
fi
echo "build-fuzzers: $compiler"

archives=()
for subsystem in "${subsystems[@]}"; do
  objects="$out/obj/$subsystem"
  mkdir -p "$objects"
  rm -f "$objects"/*.o
  jobs=()
  for source in "$root/src/$subsystem"/*.cpp; do
    case "$source" in *_main.cpp) continue ;; esac
    "$compiler" "${flags[@]}" -fsanitize=fuzzer-no-link -c "$source" \
      -o "$objects/$(basename "${source%.cpp}").o" &
    jobs+=($!)
  done
  for job in "${jobs[@]}"; do wait "$job"; done
  rm -f "$out/lib$subsystem.a"
  ar rcs "$out/lib$subsystem.a" "$objects"/*.o
  archives+=("$out/lib$subsystem.a")
done

for target in "$root"/fuzz/*_fuzz.cpp; do
  name="$(basename "${target%.cpp}")"
  "$compiler" "${flags[@]}" -fsanitize=fuzzer "$target" "${archives[@]}" -o "$out/$name"
  echo "build-fuzzers: $out/$name"
done
