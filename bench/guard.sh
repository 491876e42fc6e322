#!/usr/bin/env bash
# The figures a change could make worse, paired with the build before it
# (see guard.py): every benchmark case and the command line's whole
# processes on the national data, both builds back to back in each round,
# with the median ratio new / base. Installs hyperfine where it is missing
# (Debian, as root).
#
#   bench/guard.sh BASE_BUILD_DIR [NEW_BUILD_DIR] [ROUNDS]
#
# BASE_BUILD_DIR is a release build of the commit before, with its
# national data (cmake --build DIR --target national_data address_bench
# lookup_bench zipsearch-cli); NEW_BUILD_DIR defaults to build-release.
set -euo pipefail
base=${1:?usage: bench/guard.sh BASE_BUILD_DIR [NEW_BUILD_DIR] [ROUNDS]}
new=${2:-build-release}
rounds=${3:-7}
bash "$(dirname "$0")/../scripts/install-packages.sh" hyperfine python3
export LC_ALL=C.UTF-8
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
python3 "$(dirname "$0")/guard.py" "$(cd "$base/bin" && pwd)" "$(cd "$new/bin" && pwd)" \
    "$rounds" "$scratch"
