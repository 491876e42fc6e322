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
for id in jp.velkaro.zipsearch jp.velkaro.zipsearch.list; do
    check "desktop-file-validate $id" desktop-file-validate \
        "$root/usr/share/applications/$id.desktop"
    check "appstreamcli $id" appstreamcli validate --no-net \
        "$root/usr/share/metainfo/$id.metainfo.xml"
done
check search-from-the-package bash -c \
    '"$1/usr/bin/zipsearch-cli" 長野県 箱清水 | grep -q "^〒380-0801 住所 : 長野県長野市箱清水$"' \
    - "$root"
# Labels from the package: zipsearch-cli hands --labels to the program
# beside it, which finds Qt's platform and fonts with no display.
check labels-from-the-package bash -c \
    'printf "長野県長野市箱清水1-2-3\n" |
        "$1/usr/bin/zipsearch-cli" --batch --address --csv-column=1 --labels=a4-12 >"$1/labels.pdf" &&
        [[ $(head -c 5 "$1/labels.pdf") == %PDF- ]]' \
    - "$root"
check manual-pages bash -c 'for page in zipsearch zipsearch-list zipsearch-cli zipdata; do
        man -l "$1/usr/share/man/man1/$page.1.gz" >/dev/null || exit 1; done' - "$root"

# The package's data are Japan Post's, and say how old they are.
check japan-post-data bash -c '
    info=$(LC_ALL=C.UTF-8 LANGUAGE= "$1/usr/bin/zipsearch-cli" --data-info)
    grep -q "^addresses: [0-9]* from ken_all.zip ([0-9-]*, [0-9]* days old)$" <<<"$info" &&
        grep -q "^offices: [0-9]* from jigyosyo.zip ([0-9-]*, [0-9]* days old)$" <<<"$info"' \
    - "$root"

# A refresh of the unpacked package's data folder (var/lib/zipsearch, which
# the programs find relative to their own) by a download of small archives
# from a local folder, as "zipdata --download" fetches Japan Post's: the
# programs then read it, the package's own files stay as they were, and a
# folder without its index is not used.
refreshed_data() {
    local root=$1 deb scratch status=0
    deb=$(realpath "$2")
    scratch=$(mktemp -d)
    printf '13101,"100  ","1009999","ﾄｳｷｮｳﾄ","ﾁﾖﾀﾞｸ","ｱﾀﾗｼｲﾏﾁ","東京都","千代田区","新しい町",0,0,0,0,0,0\r\n' |
        iconv -t CP932 >"$scratch/KEN_ALL.CSV"
    printf '"13101","ｼﾝｼﾞﾑｼｮ","新しい事務所","東京都","千代田区","新しい町","１","1008999","100  ","銀座","0","0","0"\r\n' |
        iconv -t CP932 >"$scratch/JIGYOSYO.CSV"
    local csv
    for csv in KEN_ALL JIGYOSYO; do
        python3 -c 'import sys, zipfile; zipfile.ZipFile(sys.argv[1], "w", zipfile.ZIP_DEFLATED).write(sys.argv[2], sys.argv[3])' \
            "$scratch/${csv,,}.zip" "$scratch/$csv.CSV" "$csv.CSV"
    done
    # One prefecture's data for the folder the programs read instead of the
    # 47 of the package: only when the user says so.
    "$root/usr/lib/zipsearch/zipdata" --download --from "file://$scratch" \
        "$root/var/lib/zipsearch" >/dev/null 2>&1 && status=1
    "$root/usr/lib/zipsearch/zipdata" --download --from "file://$scratch" --replace-all \
        "$root/var/lib/zipsearch" >/dev/null 2>&1 || status=1
    "$root/usr/bin/zipsearch-cli" 東京都 新しい町 2>/dev/null |
        grep -q "^〒100-9999 住所 : 東京都千代田区新しい町$" || status=1
    "$root/usr/bin/zipsearch-cli" 東京都 新しい事務所 2>/dev/null |
        grep -q "^〒100-8999 住所 : 東京都千代田区新しい町１【新しい事務所】$" || status=1
    LC_ALL=C.UTF-8 "$root/usr/bin/zipsearch-cli" --data-info |
        grep -q "^data folder: .*/var/lib/zipsearch (refreshed after installation)$" || status=1
    # The package's files as dpkg --verify compares them.
    (cd "$root" && dpkg-deb -I "$deb" md5sums | md5sum --check --quiet) || status=1
    rm "$root/var/lib/zipsearch/pref.txt"
    "$root/usr/bin/zipsearch-cli" 長野県 箱清水 2>/dev/null |
        grep -q "^〒380-0801 住所 : 長野県長野市箱清水$" || status=1
    rm -rf "$scratch"
    return $status
}
check refreshed-data refreshed_data "$root" "$deb"

# The installed list window, started on a virtual display with a list as
# its argument, as the menu starts it: its window names the list.
list_window_opens() (
    local root=$1 scratch
    scratch=$(mktemp -d)
    source docs/display.sh
    printf '住所\r\n長野県長野市箱清水1-2\r\n' | iconv -t CP932 >"$scratch/名簿.csv"
    XDG_CONFIG_HOME=$scratch "$root/usr/bin/zipsearch-list" "$scratch/名簿.csv" 2>/dev/null &
    started+=($!)
    for _ in $(seq 100); do
        if xwininfo -root -tree 2>/dev/null | grep -q '"名簿.csv — 郵便番号一覧"'; then
            rm -rf "$scratch"
            return 0
        fi
        sleep 0.2
    done
    rm -rf "$scratch"
    return 1
)
check list-window-opens list_window_opens "$root"
echo "built $deb"
exit $status
