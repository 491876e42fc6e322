#!/usr/bin/env bash
# Installs what is missing (Debian 12, as root), builds everything and runs
# every test: once in the release build, once with AddressSanitizer and
# UndefinedBehaviorSanitizer, then each fuzzer for 20 seconds.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh
bash scripts/install-packages.sh "${build_packages[@]}" "${test_packages[@]}"
passed=0
for preset in release sanitize; do
    cmake --preset "$preset"
    cmake --build --preset "$preset"
    ctest --preset "$preset" | tee "/tmp/zipsearch-ctest-$preset.log"
    count=$(sed -n 's/.*tests passed, 0 tests failed out of \([0-9]*\)$/\1/p' \
        "/tmp/zipsearch-ctest-$preset.log")
    passed=$((passed + count))
done
bash fuzz/run.sh 20
passed=$((passed + 4))
echo "all: $passed passed, 0 failed"
