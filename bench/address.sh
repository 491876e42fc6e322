#!/usr/bin/env bash
# Times the address reader as a whole process on the national data: one
# line against the keyword search of the whole country (both read every
# data file), in paired rounds; a batch of 10,000 address lines made from
# the data; and the batch's peak memory. Installs hyperfine and GNU time
# where they are missing (Debian, as root).
#
#   bench/address.sh [BUILD_DIR] [ROUNDS]
set -euo pipefail
build=${1:-build-release}
rounds=${2:-15}
bash "$(dirname "$0")/../scripts/install-packages.sh" hyperfine time python3
bin=$(cd "$build/bin" && pwd)
export LC_ALL=C.UTF-8
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
python3 "$(dirname "$0")/address.py" "$bin" "$rounds" "$scratch"
# (Exit status 1, an address with no code or several, is no failure here.)
peak=$( (/usr/bin/time -v "$bin/zipsearch-cli" --batch --address "$scratch/addresses.txt" || true) \
    2>&1 >/dev/null | sed -n 's/.*Maximum resident set size (kbytes): //p')
echo "zipsearch-cli --batch --address (10,000 lines) peak resident memory: $peak KiB"
peak=$( (/usr/bin/time -v "$bin/zipsearch-cli" --batch --address --csv-column=4 --csv-header \
    "$scratch/list.csv" || true) 2>&1 >/dev/null | sed -n 's/.*Maximum resident set size (kbytes): //p')
echo "zipsearch-cli --csv-column (100,000 records) peak resident memory: $peak KiB"
