#!/usr/bin/env bash
# Installs what is missing (Debian 12, as root), builds everything and runs
# every test: once in the release build, once with AddressSanitizer and
# UndefinedBehaviorSanitizer, then each fuzzer for 20 seconds. The last line
# sums what ran: ctest's own totals and one test for each fuzzer.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh
bash scripts/install-packages.sh "${build_packages[@]}" "${test_packages[@]}"
logs=$(mktemp -d)
trap 'rm -rf "$logs"' EXIT

passed=0
failed=0
for preset in release sanitize; do
    cmake --preset "$preset"
    cmake --build --preset "$preset"
    ctest --preset "$preset" | tee "$logs/$preset.log" || true
    totals=$(sed -n 's/.*tests passed, \([0-9]*\) tests failed out of \([0-9]*\)$/\1 \2/p' \
        "$logs/$preset.log")
    if [[ -z $totals ]]; then
        echo "ctest ($preset) ran no tests" >&2
        exit 1
    fi
    read -r bad total <<<"$totals"
    passed=$((passed + total - bad))
    failed=$((failed + bad))
done

bash fuzz/run.sh 20 | tee "$logs/fuzz.log" || true
passed=$((passed + $(grep -c '^fuzz .*: passed$' "$logs/fuzz.log" || true)))
failed=$((failed + $(grep -c '^fuzz .*: failed$' "$logs/fuzz.log" || true)))

echo "all: $passed passed, $failed failed"
((failed == 0))
