"""The figures a change could make worse, measured paired with the build
before it: bench/guard.sh, which installs what they use.

    guard.py BASE_BIN NEW_BIN ROUNDS SCRATCH_DIR

Each round runs the two builds back to back (this machine's speed drifts
within a run, and two sides measured together drift together): every case
of address_bench and lookup_bench, then whole processes of zipsearch-cli on
the national data (one address line with and without its prefecture, a
keyword search, --all). It prints, for each figure, the medians of both
builds and the median of the rounds' ratios new / base, and marks a ratio
over 1.05.
"""
import json, statistics, subprocess, sys

base_bin, new_bin, rounds, scratch = sys.argv[1], sys.argv[2], int(sys.argv[3]), sys.argv[4]

processes = {
    "--address with its prefecture": ["--address", "長野県長野市箱清水1-2-3"],
    "--address without a prefecture": ["--address", "長野市箱清水1-2-3"],
    "--address, an old name": ["--address", "浜北市小林1-2"],
    "keyword search": ["長野県", "箱清水"],
    "--all": ["--all", "箱清水"],
}


def benchmarks(bin_dir, program):
    """Each case's real time in ns, from one run of a Google Benchmark program."""
    out = f"{scratch}/bench.json"
    subprocess.run([f"{bin_dir}/{program}", "--benchmark_repetitions=1",
                    f"--benchmark_out={out}", "--benchmark_out_format=json"],
                   cwd=bin_dir, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    scale = {"ns": 1, "us": 1e3, "ms": 1e6, "s": 1e9}
    return {f"{program} {b['name']}": b["real_time"] * scale[b["time_unit"]]
            for b in json.load(open(out))["benchmarks"]}


def process_times(bin_dir):
    """Each command's median in ns, from one hyperfine run (no shell)."""
    out = f"{scratch}/processes.json"
    commands = [" ".join([f"{bin_dir}/zipsearch-cli", *(f"'{a}'" for a in args)])
                for args in processes.values()]
    subprocess.run(["hyperfine", "-N", "--ignore-failure", "--warmup", "3", "--runs", "20",
                    "--style", "none", "--export-json", out, *commands],
                   check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    results = json.load(open(out))["results"]
    return {name: r["median"] * 1e9 for name, r in zip(processes, results)}


def measure(bin_dir):
    times = {}
    for program in ("address_bench", "lookup_bench"):
        times.update(benchmarks(bin_dir, program))
    times.update(process_times(bin_dir))
    return times


samples = {"base": [], "new": []}
for round_number in range(rounds):
    # Alternate which build goes first, so that neither always runs warm.
    order = ("base", "new") if round_number % 2 == 0 else ("new", "base")
    for side in order:
        samples[side].append(measure(base_bin if side == "base" else new_bin))

names = [n for n in samples["new"][0] if n in samples["base"][0]]
width = max(len(n) for n in names)
print(f"{'figure':<{width}}  {'base':>12}  {'new':>12}  new/base")
worse = 0
for name in names:
    base = statistics.median(s[name] for s in samples["base"])
    new = statistics.median(s[name] for s in samples["new"])
    ratio = statistics.median(n[name] / b[name] for n, b in zip(samples["new"], samples["base"]))
    mark = "  worse" if ratio > 1.05 else ""
    worse += ratio > 1.05
    print(f"{name:<{width}}  {base / 1e3:10.1f}µs  {new / 1e3:10.1f}µs  {ratio:.3f}{mark}")
print(f"{worse} figure(s) worse by over 5 %")
