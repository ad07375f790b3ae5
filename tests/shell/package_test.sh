#!/bin/bash
# The Debian package: built from the build tree, checked by lintian, unpacked,
# and its kelvaro-sim run. Skipped (77) where the packaging tools are missing.
# Usage: package_test.sh BUILD_DIR
set -eu
build=$(realpath "$1")
for tool in cpack dpkg-deb dpkg-shlibdeps lintian readelf; do
  command -v "$tool" >/dev/null || { echo "$tool is not installed"; exit 77; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAILED: $*"; exit 1; }

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log"; fail "cpack"; }
debs=("$work"/out/*.deb)
[[ ${#debs[@]} == 1 ]] || fail "cpack made ${#debs[@]} packages"
deb=${debs[0]}
# lintian leaves files of its own in TMPDIR: they go with the work directory.
findings=$(TMPDIR=$work lintian --fail-on error --display-info "$deb" 2>&1) || { echo "$findings"; fail "lintian found errors"; }
! grep -q ' hardening-' <<<"$findings" || { echo "$findings"; fail "lintian found the programs unhardened"; }

version=$(dpkg-deb -f "$deb" Version)
[[ $(basename "$deb") == "kelvaro_${version}_$(dpkg --print-architecture).deb" ]] ||
  fail "package file $(basename "$deb") does not carry version $version"
depends=$(dpkg-deb -f "$deb" Depends)
[[ $depends == *libc6* && $depends == *libstdc++6* ]] || fail "Depends: $depends"

root=$work/root
dpkg-deb -x "$deb" "$root"
for file in usr/bin/kelvaro usr/bin/kelvaro-sim \
            usr/share/man/man1/kelvaro.1.gz usr/share/man/man1/kelvaro-sim.1.gz \
            usr/share/bash-completion/completions/kelvaro \
            usr/share/bash-completion/completions/kelvaro-sim \
            usr/share/doc/kelvaro/copyright usr/share/doc/kelvaro/changelog.gz \
            usr/share/doc/kelvaro/README.md; do
  [[ -s $root/$file ]] || fail "$file is not in the package"
done
copyright=$root/usr/share/doc/kelvaro/copyright
[[ $(head -1 "$copyright") == "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/" ]] &&
  grep -qx 'License: GPL-2+' "$copyright" || fail "the copyright file is not the machine-readable GPL-2+ one"
[[ $(grep -v '^#' "$root/usr/lib/modules-load.d/kelvaro.conf") == ppdev ]] ||
  fail "modules-load.d does not load ppdev"
for program in kelvaro kelvaro-sim; do
  ! readelf -S "$root/usr/bin/$program" | grep -q -e '\.symtab' -e '\.debug' || fail "$program is not stripped"
  zcat "$root/usr/share/man/man1/$program.1.gz" | grep -q "^\.TH .* \"kelvaro $version\" " ||
    fail "$program(1) does not carry version $version"
done

hardened=0
bash "$(dirname "$0")/hardening_test.sh" "$root/usr/bin/kelvaro" "$root/usr/bin/kelvaro-sim" \
  >"$work/hardening.log" || hardened=$?
[[ $hardened == 0 || $hardened == 77 ]] || { cat "$work/hardening.log"; fail "the packaged programs are not hardened"; }

# The packaged kelvaro-sim: its version, then a burn (of 1 ms, on a chip
# whose every cell takes one) and a read on one chip.
sim=$root/usr/bin/kelvaro-sim
[[ $("$sim" --version) == "kelvaro-sim $version" ]] || fail "kelvaro-sim --version: $("$sim" --version)"
cd "$work"
head -c 300 /dev/urandom >image.bin
printf '\n' | "$sim" --uniform 1 --chip chip.bin -- 1 0 B image.bin 0 1 >burn.out || fail "the packaged burn"
printf '\n' | "$sim" --chip chip.bin -- 1 0 L back.bin 0 300 >read.out || fail "the packaged read"
cmp image.bin back.bin || fail "the packaged kelvaro-sim read back other bytes"
echo "package $(basename "$deb") checked"
