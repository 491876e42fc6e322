"""The timed comparisons of bench/compare.sh, which installs what they use.

    compare.py BIN_DIR ROUNDS SCRATCH_DIR

BIN_DIR holds zipsearch-cli and the national data; SCRATCH_DIR is for the
files the comparisons write. Every comparison of a search runs twice: on the
data as the build writes them, and on a copy with every field in double
quotes, as files made by other tools arrive. See compare.sh for what each
comparison runs.
"""
import json, os, statistics, subprocess, sys

bin_dir, rounds, scratch = sys.argv[1], int(sys.argv[2]), sys.argv[3]
cli = f"{bin_dir}/zipsearch-cli"

def quoted_copy(source, target):
    """The data folder with every field of every record in double quotes."""
    os.makedirs(target, exist_ok=True)
    for name in os.listdir(source):
        if name.endswith(".txt") and name != "sources.txt":
            with open(f"{source}/{name}", encoding="cp932", newline="") as lines:
                records = [line.rstrip("\r\n").split(",") for line in lines]
            with open(f"{target}/{name}", "w", encoding="cp932", newline="") as out:
                for fields in records:
                    out.write(",".join(f'"{field}"' for field in fields) + "\r\n")

def medians(*commands, runs=20, shell=True):
    """Median seconds of each command, from one hyperfine run."""
    result = f"{scratch}/round.json"
    options = [] if shell else ["-N"]
    subprocess.run(["hyperfine", *options, "--ignore-failure", "--warmup", "3", "--runs", str(runs),
                    "--style", "none", "--export-json", result, *commands],
                   check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return [r["median"] for r in json.load(open(result))["results"]]

def compare(name, ours, theirs, **options):
    """Both commands in each round, back to back; the median of the rounds'
    ratios ours / theirs."""
    pairs = [medians(ours, theirs, **options) for _ in range(rounds)]
    ratio = statistics.median(a / b for a, b in pairs)
    a = statistics.median(a for a, _ in pairs) * 1000
    b = statistics.median(b for _, b in pairs) * 1000
    print(f"{name:14} ours {a:8.2f} ms, theirs {b:8.2f} ms: ours / theirs {ratio:5.2f}", flush=True)

print(f"medians over {rounds} rounds")
compare("start", f"{cli} --help", "/bin/true", shell=False)
plain = bin_dir
quoted = f"{scratch}/quoted"
quoted_copy(plain, quoted)
for form, data in (("plain", plain), ("quoted", quoted)):
    # The data files as the index names them: their stems carry a generation.
    stems = dict(line.split(",")[:2] for line in open(f"{data}/pref.txt", encoding="cp932"))
    stems = {name.strip('"'): stem.strip('"') for name, stem in stems.items()}
    search = f"{cli} --data {data} 北海道 札幌"
    pipeline = f"iconv -f CP932 -t UTF-8 {data}/{stems['北海道']}.txt | grep -F 札幌 >/dev/null"
    loop = "for i in $(seq 40); do {}; done"
    compare(f"{form} help", f"{search}", f"{cli} --help", shell=False)
    compare(f"{form} direct", f"{search} >/dev/null 2>&1", pipeline)
    compare(f"{form} loop", loop.format(f"{search} >/dev/null 2>&1"), loop.format(pipeline),
            runs=3)
    files = " ".join(f"{data}/{stem}.txt" for stem in stems.values())
    everything = f"iconv -f CP932 -t UTF-8 {files} | grep -F"
    compare(f"{form} code", f"{cli} --data {data} --code 380-0801 >/dev/null 2>&1",
            f"{everything} 3800801 >/dev/null", runs=10)
    compare(f"{form} all", f"{cli} --data {data} --all 箱清水 >/dev/null 2>&1",
            f"{everything} 箱清水 >/dev/null", runs=10)

# A thousand queries, half a prefecture and a keyword, half a code.
import random
random.seed(1)
stems = dict(line.split(",")[:2] for line in open(f"{bin_dir}/pref.txt", encoding="cp932"))
prefectures = list(stems)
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
    *"\t"*) {cli} "${{q%%\t*}}" "${{q#*\t}}" ;;
    *) {cli} --code "$q" ;;
  esac
done < {scratch}/queries.txt >/dev/null 2>&1
""")
rounds = 1
compare("batch", f"{cli} --batch {scratch}/queries.txt >/dev/null 2>&1",
        f"bash {scratch}/separate.sh", runs=2)
