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

python3 - "$bin" "$rounds" "$scratch" <<'PY'
import json, statistics, subprocess, sys

bin_dir, rounds, scratch = sys.argv[1], int(sys.argv[2]), sys.argv[3]
# The data files as the index names them: their stems carry a generation.
stems = dict(line.split(",")[:2] for line in open(f"{bin_dir}/pref.txt", encoding="cp932"))
search = f"{bin_dir}/zipsearch-cli 北海道 札幌 >/dev/null 2>&1"
pipeline = f"iconv -f CP932 -t UTF-8 {bin_dir}/{stems['北海道']}.txt | grep -F 札幌 >/dev/null"
loop = "for i in $(seq 40); do {}; done"

def medians(*commands, runs=20, shell=True):
    """Median seconds of each command, from one hyperfine run."""
    result = f"{scratch}/round.json"
    options = [] if shell else ["-N"]
    subprocess.run(["hyperfine", *options, "--ignore-failure", "--warmup", "3", "--runs", str(runs),
                    "--style", "none", "--export-json", result, *commands],
                   check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return [r["median"] for r in json.load(open(result))["results"]]

def compare(name, ours, theirs, **options):
    pairs = [medians(ours, theirs, **options) for _ in range(rounds)]
    ratio = statistics.median(b / a for a, b in pairs)
    a = statistics.median(a for a, _ in pairs) * 1000
    b = statistics.median(b for _, b in pairs) * 1000
    print(f"{name:6} ours {a:8.2f} ms, theirs {b:8.2f} ms: theirs / ours {ratio:5.2f}")

print(f"medians over {rounds} rounds")
compare("direct", search, pipeline)
compare("loop", loop.format(search), loop.format(pipeline), runs=3)
compare("start", f"{bin_dir}/zipsearch-cli --help", "/bin/true", shell=False)
files = " ".join(f"{bin_dir}/{stem}.txt" for stem in stems.values())
everything = f"iconv -f CP932 -t UTF-8 {files} | grep -F"
compare("code", f"{bin_dir}/zipsearch-cli --code 380-0801 >/dev/null 2>&1",
        f"{everything} 3800801 >/dev/null", runs=10)
compare("all", f"{bin_dir}/zipsearch-cli --all 箱清水 >/dev/null 2>&1",
        f"{everything} 箱清水 >/dev/null", runs=10)

# A thousand queries, half a prefecture and a keyword, half a code.
import random
random.seed(1)
prefectures = [line.split(",")[0] for line in open(f"{bin_dir}/pref.txt", encoding="cp932")]
codes = [line.split(",")[0]
         for line in open(f"{bin_dir}/{stems['長野県']}.txt", encoding="cp932")]
with open(f"{scratch}/queries.txt", "w") as queries:
    for i in range(1000):
        if i % 2:
            code = random.choice(codes)
            print(f"{code[:3]}-{code[3:]}", file=queries)
        else:
            keyword = random.choice(["町", "中央", "山", "本町", "駅前", "x"])
            print(f"{random.choice(prefectures)}\t{keyword}", file=queries)
with open(f"{scratch}/separate.sh", "w") as script:
    script.write(f"""while IFS= read -r q; do
  case $q in
    *"\t"*) {bin_dir}/zipsearch-cli "${{q%%\t*}}" "${{q#*\t}}" ;;
    *) {bin_dir}/zipsearch-cli --code "$q" ;;
  esac
done < {scratch}/queries.txt >/dev/null 2>&1
""")
rounds = 1
compare("batch", f"{bin_dir}/zipsearch-cli --batch {scratch}/queries.txt >/dev/null 2>&1",
        f"bash {scratch}/separate.sh", runs=2)
PY
for query in "--all 箱清水" "--batch $scratch/queries.txt"; do
    peak=$(/usr/bin/time -v "$bin/zipsearch-cli" $query 2>&1 >/dev/null |
        sed -n "s/.*Maximum resident set size (kbytes): //p" || true)
    echo "zipsearch-cli $query peak resident memory: $peak KiB"
done
peak=$(/usr/bin/time -v "$bin/zipsearch-cli" 北海道 札幌 2>&1 >/dev/null |
    sed -n 's/.*Maximum resident set size (kbytes): //p')
echo "zipsearch-cli 北海道 札幌 peak resident memory: $peak KiB"
