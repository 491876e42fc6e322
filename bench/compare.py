"""The timed comparisons of bench/compare.sh, which installs what they use.

    compare.py BIN_DIR ROUNDS SCRATCH_DIR

BIN_DIR holds zipsearch-cli and the national data; SCRATCH_DIR is for the
files the comparisons write. See compare.sh for what each comparison runs.
"""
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
