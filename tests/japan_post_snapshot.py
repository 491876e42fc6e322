#!/usr/bin/env python3
"""The national data against Japan Post's archives they were built from.

    japan_post_snapshot.py ZIPDATA ARCHIVES NATIONAL

1. Every record of ARCHIVES/ken_all.zip (long town areas joined, Japan
   Post's notes kept) and of ARCHIVES/jigyosyo.zip (abolished offices left
   out) is in the data set NATIONAL, record for record, in order: each
   prefecture's addresses, then its offices with their names in 【】.
   The archives are read here with Python's own zip, CSV and code page 932
   readers, not zipdata's.
2. zipdata makes the same data files from the UTF-8 utf_ken_all.zip as from
   ken_all.zip.
Prints what differs and exits 1 when anything does.
"""
import csv
import io
import os
import subprocess
import sys
import tempfile
import zipfile


def csv_rows(archive):
    with zipfile.ZipFile(archive) as z:
        (name,) = [n for n in z.namelist() if n.lower().endswith(".csv")]
        text = z.read(name).decode("cp932")
    return list(csv.reader(io.StringIO(text, newline="")))


def expected_records(archives):
    """prefecture → [(code, prefecture, city, town)], as the data should hold them."""
    addresses = []
    continuing = False
    for row in csv_rows(os.path.join(archives, "ken_all.zip")):
        code, prefecture, city, town = row[2], row[6], row[7], row[8]
        # A town area too long for one row goes on in the next rows of the
        # same code until its bracket closes.
        if continuing and addresses[-1][0] == code:
            addresses[-1][3] += town
        else:
            addresses.append([code, prefecture, city, town])
        continuing = addresses[-1][3].count("（") > addresses[-1][3].count("）")
    by_prefecture = {}
    for code, prefecture, city, town in addresses:
        # The rows that stand for the rest of a municipality, and for a house
        # number right after a name, have no town area.
        if town == "以下に掲載がない場合" or town.endswith("の次に番地がくる場合"):
            town = ""
        by_prefecture.setdefault(prefecture, []).append((code, prefecture, city, town))
    for row in csv_rows(os.path.join(archives, "jigyosyo.zip")):
        if row[12] == "5":  # abolished
            continue
        name, prefecture, city, town, rest, code = row[2], row[3], row[4], row[5], row[6], row[7]
        by_prefecture.setdefault(prefecture, []).append(
            (code, prefecture, city, town + rest + "【" + name + "】"))
    return by_prefecture


def read_cp932_csv(path):
    with open(path, encoding="cp932", newline="") as file:
        return list(csv.reader(file))


def national_records(folder):
    records = {}
    for name, stem, count in read_cp932_csv(os.path.join(folder, "pref.txt")):
        rows = [tuple(row) for row in read_cp932_csv(os.path.join(folder, stem + ".txt"))]
        if len(rows) != int(count):
            print(f"{name}: the index counts {count} records, its file holds {len(rows)}")
        records[name] = rows
    return records


def compare_records(expected, actual):
    differences = 0
    for prefecture in sorted(set(expected) | set(actual)):
        want = expected.get(prefecture, [])
        got = actual.get(prefecture, [])
        if want == got:
            continue
        differences += 1
        print(f"{prefecture}: {len(want)} records in the archives, {len(got)} in the data")
        for i, (w, g) in enumerate(zip(want, got)):
            if w != g:
                print(f"  record {i + 1}: archives {w}, data {g}")
                break
    return differences


def data_files(folder):
    return {name: open(os.path.join(folder, name), "rb").read()
            for name in os.listdir(folder)
            if name.endswith(".txt") and name != "sources.txt"}


def main():
    zipdata, archives, national = sys.argv[1:4]
    expected = expected_records(archives)
    differences = compare_records(expected, national_records(national))
    total = sum(len(records) for records in expected.values())
    print(f"the archives' {total} records against the national data: "
          f"{differences} prefectures differ")

    with tempfile.TemporaryDirectory() as scratch:
        utf8 = os.path.join(scratch, "utf8")
        history = os.path.join(archives, "..", "municipality-history", "haichi.csv")
        subprocess.run([zipdata, "--ken-all", os.path.join(archives, "utf_ken_all.zip"),
                        "--jigyosyo", os.path.join(archives, "jigyosyo.zip"),
                        "--history", history, utf8],
                       check=True, stdout=subprocess.DEVNULL)
        mine, theirs = data_files(national), data_files(utf8)
        differing = sorted(name for name in set(mine) | set(theirs)
                           if mine.get(name) != theirs.get(name))
        print(f"data files from utf_ken_all.zip against ken_all.zip: "
              f"{len(differing)} differ {differing}")
        differences += len(differing)
    return 1 if differences else 0


if __name__ == "__main__":
    sys.exit(main())
