#!/usr/bin/env bash
# Times the command-line search against its own start and against the Unix
# pipeline a user would otherwise run on the same file, and measures the
# search's peak memory and page faults. Installs hyperfine and GNU time where
# they are missing (Debian, as root). Each comparison runs in rounds, the two
# sides back to back, and reports the median of the rounds' ratios ours /
# theirs: this machine's speed drifts within a run, and two sides measured
# together drift together.
#
#   bench/compare.sh [BUILD_DIR] [ROUNDS]
#
#   start   the command line's start (--help) against /bin/true;
#   then on the national data as the build writes it (plain) and on a copy
#   with every field quoted (quoted):
#   help    `zipsearch-cli 北海道 札幌` against `zipsearch-cli --help`, both
#           without a shell;
#   direct  the search against `iconv -f CP932 FILE | grep -F 札幌`, through
#           hyperfine's shell, whose own start it measures and subtracts;
#   loop    40 searches in a shell loop, then 40 pipelines, as scripts call
#           them;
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
# Peak resident memory and minor page faults, from GNU time.
measure() {
    /usr/bin/time -v "$bin/zipsearch-cli" "$@" 2>&1 >/dev/null |
        sed -n -e 's/.*Maximum resident set size (kbytes): \(.*\)/\1 KiB peak,/p' \
            -e 's/.*Minor (reclaiming a frame) page faults: \(.*\)/\1 page faults/p' |
        tr '\n' ' ' || true
}
for query in "--help" "北海道 札幌" "--data $scratch/quoted 北海道 札幌" "--code 380-0801" \
    "--all 箱清水" "--batch $scratch/queries.txt"; do
    echo "zipsearch-cli $query: $(measure $query)"
done
