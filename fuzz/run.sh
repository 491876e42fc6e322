#!/usr/bin/env bash
# Builds the libFuzzer targets (clang, with ASan and UBSan) and runs each for
# SECONDS, starting from its checked-in corpus. New inputs stay in
# build-fuzz/corpus; a crash is saved under build-fuzz/artifacts, which each
# run of this script starts empty, so that only this run's findings count.
# A target fails when it exits with an error or saves a crash; each ends
# with a line "fuzz TARGET: passed" or "fuzz TARGET: failed". The files the
# targets write go to a scratch folder that is removed at the end.
#
#   fuzz/run.sh [SECONDS] [TARGET...]      targets: field_reader like cp932 lookup_run address
#                                          address_data
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-20}
shift || true
targets=("$@")
if ((${#targets[@]} == 0)); then
    targets=(field_reader like cp932 lookup_run address address_data)
fi

CC=clang CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DZIPSEARCH_FUZZ=ON -DBUILD_TESTING=OFF >/dev/null
cmake --build build-fuzz -j2
rm -rf build-fuzz/artifacts
mkdir -p build-fuzz/artifacts
scratch=$(mktemp -d -p /dev/shm 2>/dev/null || mktemp -d)
trap 'rm -rf "$scratch"' EXIT
export TMPDIR=$scratch
status=0
for target in "${targets[@]}"; do
    work=build-fuzz/corpus/$target
    mkdir -p "$work"
    echo "== $target: $seconds s"
    log=$scratch/$target.log
    fuzzer_status=0
    # An input of 64 KiB that takes ten seconds reads in more than linear time.
    "build-fuzz/bin/${target}_fuzz" -max_total_time="$seconds" -max_len=65536 -timeout=10 \
        -artifact_prefix="build-fuzz/artifacts/$target-" -print_final_stats=1 \
        "$work" "fuzz/corpus/$target" >"$log" 2>&1 || fuzzer_status=$?
    grep -E "^(#[0-9]+ +DONE|stat::number_of_executed_units|==|SUMMARY|.*ERROR)" "$log" || true
    if ((fuzzer_status != 0)) || compgen -G "build-fuzz/artifacts/$target-*" >/dev/null; then
        echo "$target failed (exit status $fuzzer_status); crashing inputs, if any:" \
            "build-fuzz/artifacts/$target-*" >&2
        echo "fuzz $target: failed"
        status=1
    else
        echo "fuzz $target: passed"
    fi
done
exit $status
