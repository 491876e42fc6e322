#!/usr/bin/env bash
# Builds the Debian package from a copy of the source tree in build-deb/,
# checks it with Debian's validators, unpacks it into a temporary root and
# runs the command line from there against its own data. Each check ends in a
# line "package CHECK: passed" or "package CHECK: failed".
#
#   scripts/package.sh      the package: build-deb/zipsearch_VERSION-1_ARCH.deb
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh
bash scripts/install-packages.sh "${build_packages[@]}" "${package_packages[@]}"

version=$(sed -n 's/^project(zipsearch VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)

out=build-deb
rm -rf "$out"
mkdir -p "$out/src"
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    git ls-files -z | xargs -0 cp --parents -t "$out/src"
else
    tar --exclude='./build*' --exclude=./.git -cf - . | tar -xf - -C "$out/src"
fi
# The version is the CMake project's: a version the changelog does not have
# yet gets an entry in the copy, by the maintainer of its latest one.
if [[ $(dpkg-parsechangelog -S Version) != "$version-1" ]]; then
    {
        printf 'zipsearch (%s-1) unstable; urgency=medium\n\n' "$version"
        printf '  * Release %s.\n\n' "$version"
        printf ' -- %s  %s\n\n' "$(dpkg-parsechangelog -S Maintainer)" "$(date -R)"
        cat debian/changelog
    } >"$out/src/debian/changelog"
fi
(cd "$out/src" && DEB_BUILD_OPTIONS=parallel=2 dpkg-buildpackage -us -uc -b)
deb=$out/zipsearch_${version}-1_$(dpkg-architecture -qDEB_HOST_ARCH).deb

status=0
check() {
    local name=$1
    shift
    if "$@"; then
        echo "package $name: passed"
    else
        echo "package $name: failed"
        status=1
    fi
}

root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
dpkg -x "$deb" "$root"

check lintian lintian --fail-on error,warning --allow-root "$deb"
check desktop-file-validate desktop-file-validate \
    "$root/usr/share/applications/jp.velkaro.zipsearch.desktop"
check appstreamcli appstreamcli validate --no-net \
    "$root/usr/share/metainfo/jp.velkaro.zipsearch.metainfo.xml"
check search-from-the-package bash -c \
    '"$1/usr/bin/zipsearch-cli" 長野県 箱清水 | grep -q "^〒380-0801 住所 : 長野県長野市箱清水$"' \
    - "$root"
check manual-pages bash -c 'for page in zipsearch zipsearch-cli zipdata; do
        man -l "$1/usr/share/man/man1/$page.1.gz" >/dev/null || exit 1; done' - "$root"
echo "built $deb"
exit $status
