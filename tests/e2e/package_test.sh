#!/usr/bin/env bash
# The Debian package that cpack -G DEB makes of the build tree: its files are those of the install (the
# helpers in /usr/lib/marvent/ among them), and its dependencies, found by dpkg-shlibdeps, name the
# libraries the helpers link and the font. Skipped (status 77) where cpack or dpkg-deb is missing.
# Installing and removing the package is left to a person (README, "A Debian package").
source "$(dirname "${BASH_SOURCE[0]}")/command_lib.sh"
build=$(dirname "$BIN")
for tool in cpack dpkg-deb dpkg-shlibdeps; do
    command -v "$tool" >/dev/null || { echo "SKIP: no $tool (Debian cmake, dpkg-dev)"; exit 77; }
done

cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work/package" >"$work/cpack.log" 2>&1 ||
    fail "cpack failed: $(tail -5 "$work/cpack.log")"
deb=$(ls "$work"/package/marvent_*.deb 2>/dev/null) || fail "no marvent_*.deb made: $(tail -5 "$work/cpack.log")"

# The package's files against those an install under /usr writes (install_manifest_marvent.txt).
DESTDIR="$work/stage" cmake --install "$build" --component marvent --prefix /usr >/dev/null
sort "$build/install_manifest_marvent.txt" >"$work/installed"
dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { sub(/^\./, "", $6); print $6 }' | sort >"$work/packaged"
diff "$work/installed" "$work/packaged" >"$work/diff" || fail "the package's files are not the install's: $(cat "$work/diff")"
for helper in "$build"/lib/marvent/marvent-*; do
    grep -qx "/usr/lib/marvent/$(basename "$helper")" "$work/packaged" || fail "$(basename "$helper") is not packaged"
done
grep -qx /usr/bin/marvent "$work/packaged" || fail "bin/marvent is not packaged"

[ "$(dpkg-deb -f "$deb" Package)" = marvent ] || fail "the package is not named marvent"
depends=$(dpkg-deb -f "$deb" Depends)
for package in 'libc6 ' 'libcairo2 ' 'libpugixml1v5 ' 'libicu[0-9]+ ' 'libpaper1' 'fonts-dejavu-core'; do
    grep -Eq "(^|, )$package" <<<"$depends" || fail "Depends lacks $package: $depends"
done
echo PASS
