"""The timed comparisons of bench/address.sh, which installs what they use.

    address.py BIN_DIR ROUNDS SCRATCH_DIR

BIN_DIR holds zipsearch-cli and the national data; SCRATCH_DIR receives the
list of addresses (addresses.txt) that the batch reads, and a customer list
of 100,000 records (list.csv, ten columns, code page 932, CR LF, quoted
fields) that comes back with its codes, every input byte in place.
"""
import json, random, re, statistics, subprocess, sys

bin_dir, rounds, scratch = sys.argv[1], int(sys.argv[2]), sys.argv[3]
cli = f"{bin_dir}/zipsearch-cli"


def medians(*commands, runs):
    """Median seconds of each command, from one hyperfine run (no shell)."""
    result = f"{scratch}/round.json"
    subprocess.run(["hyperfine", "-N", "--ignore-failure", "--warmup", "2", "--runs", str(runs),
                    "--style", "none", "--export-json", result, *commands],
                   check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return [r["median"] for r in json.load(open(result))["results"]]


# Address lines as people write them, one town area of the data each.
stems = dict(line.split(",")[:2] for line in open(f"{bin_dir}/pref.txt", encoding="cp932"))
records = []
for stem in stems.values():
    for line in open(f"{bin_dir}/{stem}.txt", encoding="cp932", newline="\r\n"):
        code, prefecture, municipality, town = line.rstrip("\r\n").split(",", 3)
        if town and "【" not in town:
            records.append((prefecture, municipality, town))
random.seed(1)
forms = [lambda p, m, t: f"{p}{m}{t}1-2-3",
         lambda p, m, t: f"{p} {m} {t}１丁目２番３号 サンプルビル201",
         lambda p, m, t: f"{m}{t}2番地の3"]
with open(f"{scratch}/addresses.txt", "w") as out:
    for i in range(10000):
        print(forms[i % 3](*random.choice(records)), file=out)

pairs = [medians(f"{cli} --all 箱清水", f"{cli} --address 長野県長野市箱清水1-2-3", runs=10)
         for _ in range(rounds)]
all_, one = (statistics.median(p[i] for p in pairs) * 1000 for i in range(2))
ratio = statistics.median(b / a for a, b in pairs)
print(f"medians over {rounds} rounds")
print(f"--all 箱清水 {all_:.1f} ms, --address (one line) {one:.1f} ms: {ratio:.2f} x --all")
batch, = medians(f"{cli} --batch --address {scratch}/addresses.txt", runs=10)
print(f"--batch --address, 10,000 lines: {batch * 1000:.0f} ms")

# A customer list as Excel saves it, the address in the fourth of ten fields.
def write_list(path, count):
    with open(path, "w", encoding="cp932", newline="") as out:
        out.write("番号,氏名,フリガナ,住所,電話,メール,会社,部署,備考,登録日\r\n")
        for i in range(count):
            p, m, t = random.choice(records)
            address = forms[i % 3](p, m, t)
            note = '"二行の\r\n備考, ""引用"""' if i % 50 == 0 else "なし"
            out.write(f'{i},"山田 太郎{i}",ヤマダ,"{address}",03-0000-{i % 10000:04},'
                      f"u{i}@example.jp,株式会社サンプル,営業部,{note},2026/12/13\r\n")


write_list(f"{scratch}/list.csv", 100000)
listed, = medians(f"{cli} --batch --address --csv-column=4 --csv-header {scratch}/list.csv",
                  runs=3)
print(f"--csv-column, 100,000 records of 10 columns: {listed:.2f} s")
given = open(f"{scratch}/list.csv", "rb").read()
back = subprocess.run([cli, "--batch", "--address", "--csv-column=4", "--csv-header",
                       f"{scratch}/list.csv"], capture_output=True).stdout
restored = re.sub(rb",(\d{3}-\d{4})?,\d+,[^,\r\n]+\r\n", b"\r\n",
                  back.replace(",郵便番号,候補数,状態".encode("cp932"), b"", 1))
print("every input byte in place:", "yes" if restored == given else "NO")

# The customer barcode's data and the address in its parts, on the same list.
plain, barcodes, parts = medians(
    f"{cli} --batch --address --csv-column=4 --csv-header {scratch}/list.csv",
    f"{cli} --batch --address --csv-column=4 --csv-header --barcode {scratch}/list.csv",
    f"{cli} --batch --address --csv-column=4 --csv-header --barcode --split-address "
    f"{scratch}/list.csv", runs=5)
print(f"--barcode on the same list: {barcodes:.2f} s, {barcodes / plain:.3f} x without "
      f"(target at most 1.10); with --split-address too {parts:.2f} s, {parts / plain:.3f} x")

# 10,000 records printed as address labels, every record decided or not, so
# that each is a label; the addressee's columns come from the header.
write_list(f"{scratch}/labels.csv", 10000)
labels, = medians(f"{cli} --batch --address --csv-column=4 --csv-header --labels=a4-12 "
                  f"--all-records {scratch}/labels.csv", runs=3)
print(f"--labels=a4-12, 10,000 labels: {labels:.2f} s (target at most 5 s)")
