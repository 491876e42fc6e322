#!/usr/bin/env bash
# Times the command-line search against the Unix pipeline a user would
# otherwise run on the same file, two ways, and measures the search's peak
# memory. Installs hyperfine and GNU time where they are missing (Debian, as
# root). Each comparison runs in rounds, the two sides back to back, and
# reports the median of the rounds' ratios: this machine's speed drifts
# within a run, and two sides measured together drift together.
#
#   bench/compare.sh [BUILD_DIR] [ROUNDS]
#
#   direct  hyperfine runs the search and the pipeline 20 times each, both
#           through its shell, whose own start it measures and subtracts;
#   loop    40 searches in a shell loop, then 40 pipelines, as scripts call
#           them;
#   start   the command line's start (--help) against /bin/true,
#           without a shell;
#   code, all  --code and --all over the 47 files against iconv of them all
#           piped to grep -F;
#   batch   1,000 mixed queries in one --batch run against 1,000 runs from a
#           shell loop (one round: the loop takes seconds).
set -euo pipefail
build=${1:-build}
rounds=${2:-15}
bash "$(dirname "$0")/../scripts/install-packages.sh" hyperfine time python3
bin=$(cd "$build/bin" && pwd)
export LC_ALL=C.UTF-8
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

python3 "$(dirname "$0")/compare.py" "$bin" "$rounds" "$scratch"
for query in "--all 箱清水" "--batch $scratch/queries.txt"; do
    peak=$(/usr/bin/time -v "$bin/zipsearch-cli" $query 2>&1 >/dev/null |
        sed -n "s/.*Maximum resident set size (kbytes): //p" || true)
    echo "zipsearch-cli $query peak resident memory: $peak KiB"
done
peak=$(/usr/bin/time -v "$bin/zipsearch-cli" 北海道 札幌 2>&1 >/dev/null |
    sed -n 's/.*Maximum resident set size (kbytes): //p')
echo "zipsearch-cli 北海道 札幌 peak resident memory: $peak KiB"
