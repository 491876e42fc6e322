#!/usr/bin/env bash
# Times the command-line search against the Unix pipeline a user would
# otherwise run on the same file, and measures the search's peak memory.
# Installs hyperfine and GNU time where they are missing (Debian, as root).
#
#   bench/compare.sh [BUILD_DIR]
set -euo pipefail
build=${1:-build}
bash "$(dirname "$0")/../scripts/install-packages.sh" hyperfine time python3
bin=$(cd "$build/bin" && pwd)
data=$bin/01hokkaido.txt
export LC_ALL=C.UTF-8
results=$(mktemp)
trap 'rm -f "$results"' EXIT

# Both through hyperfine's shell, whose own start-up it measures and subtracts.
hyperfine --warmup 10 --min-runs 100 --style none --export-json "$results" \
    "$bin/zipsearch-cli 北海道 札幌 >/dev/null 2>&1" \
    "iconv -f CP932 -t UTF-8 $data | grep -F 札幌 >/dev/null" 2>/dev/null
python3 - "$results" <<'PY'
import json, sys
results = json.load(open(sys.argv[1]))["results"]
ours, pipeline = (r["median"] * 1000 for r in results)
print(f"zipsearch-cli 北海道 札幌          {ours:7.2f} ms (median)")
print(f"iconv -f CP932 | grep -F 札幌      {pipeline:7.2f} ms (median)")
print(f"pipeline time / zipsearch-cli time {pipeline / ours:7.2f}")
PY
peak=$(/usr/bin/time -v "$bin/zipsearch-cli" 北海道 札幌 2>&1 >/dev/null |
    sed -n 's/.*Maximum resident set size (kbytes): //p')
echo "zipsearch-cli 北海道 札幌 peak resident memory: $peak KiB"
