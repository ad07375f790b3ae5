#!/bin/bash
# Builds every fuzz/*_fuzz.cpp into OUTDIR (default build-fuzz) with clang's
# libFuzzer, AddressSanitizer and UndefinedBehaviorSanitizer. The program's
# sources go into one archive per subsystem, so each target links only what
# it uses. Incremental: a source is compiled again only when it or a header
# it includes changed, and everything when the compiler or the flags did.
# Set FUZZ_CXX to pick the compiler.
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
out="$(mkdir -p "${1:-$root/build-fuzz}" && cd "${1:-$root/build-fuzz}" && pwd)"
# Subsystems the targets may use, callers before callees, as the linker
# takes archives.
subsystems=(workbench front jobs records hardware platform)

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
for candidate in ${FUZZ_CXX:-} clang++-19 clang++-18 clang++-17 clang++-16 clang++-15 clang++-14 clang++; do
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

# Objects made with another compiler or other flags are of no use.
stamp="$out/obj/build-flags"
setting="$(command -v "$compiler") $("$compiler" --version | head -n 1) ${flags[*]}"
if [ ! -f "$stamp" ] || [ "$(cat "$stamp")" != "$setting" ]; then
  rm -rf "$out/obj"
  mkdir -p "$out/obj"
  printf '%s\n' "$setting" >"$stamp"
fi

# Whether object $1 is older than anything its dependency file $2 names.
stale() {
  local object="$1" depfile="$2" dependency
  [ -f "$object" ] && [ -f "$depfile" ] || return 0
  for dependency in $(sed -e 's/^[^:]*://' -e 's/\\$//' "$depfile"); do
    [ -e "$dependency" ] && [ ! "$dependency" -nt "$object" ] || return 0
  done
  return 1
}

# Compiles in parallel, a job per core; fails when any job failed.
running=0
failed=0
compile() {  # source object extra-flag
  if [ "$running" -ge "$(nproc)" ]; then
    wait -n || failed=1
    running=$((running - 1))
  fi
  "$compiler" "${flags[@]}" "$3" -MMD -MF "${2%.o}.d" -c "$1" -o "$2" &
  running=$((running + 1))
}
finish_compiling() {
  while [ "$running" -gt 0 ]; do
    wait -n || failed=1
    running=$((running - 1))
  done
  if [ "$failed" -ne 0 ]; then
    echo "build-fuzzers: compiling failed" >&2
    exit 1
  fi
}

compiled=0
for subsystem in "${subsystems[@]}" fuzz; do
  objects="$out/obj/$subsystem"
  mkdir -p "$objects"
  if [ "$subsystem" = fuzz ]; then
    sources=("$root"/fuzz/*_fuzz.cpp)
    extra=-fsanitize=fuzzer
  else
    sources=("$root/src/$subsystem"/*.cpp)
    extra=-fsanitize=fuzzer-no-link
  fi
  # Objects whose source is gone.
  for object in "$objects"/*.o; do
    [ -e "$object" ] || continue
    name="$(basename "${object%.o}")"
    case "$subsystem" in
      fuzz) [ -f "$root/fuzz/$name.cpp" ] ;;
      *) [ -f "$root/src/$subsystem/$name.cpp" ] ;;
    esac || rm -f "$object" "${object%.o}.d" "$out/lib$subsystem.a"
  done
  for source in "${sources[@]}"; do
    case "$source" in *_main.cpp) continue ;; esac
    object="$objects/$(basename "${source%.cpp}").o"
    if stale "$object" "${object%.o}.d"; then
      compile "$source" "$object" "$extra"
      compiled=$((compiled + 1))
    fi
  done
done
finish_compiling
echo "build-fuzzers: $compiled sources compiled"

archives=()
for subsystem in "${subsystems[@]}"; do
  archive="$out/lib$subsystem.a"
  objects=("$out/obj/$subsystem"/*.o)
  for object in "${objects[@]}"; do
    if [ ! -f "$archive" ] || [ "$object" -nt "$archive" ]; then
      rm -f "$archive"
      ar rcs "$archive" "${objects[@]}"
      break
    fi
  done
  archives+=("$archive")
done

for target in "$root"/fuzz/*_fuzz.cpp; do
  name="$(basename "${target%.cpp}")"
  object="$out/obj/fuzz/$name.o"
  relink=0
  for input in "$object" "${archives[@]}"; do
    [ -f "$out/$name" ] && [ ! "$input" -nt "$out/$name" ] || relink=1
  done
  if [ "$relink" -eq 1 ]; then
    "$compiler" "${flags[@]}" -fsanitize=fuzzer "$object" "${archives[@]}" -o "$out/$name"
  fi
  echo "build-fuzzers: $out/$name"
done
