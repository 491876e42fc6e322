#!/usr/bin/env bash
# Installs what is missing (Debian 12, as root), builds everything and runs
# every test: once in the release build, once with AddressSanitizer and
# UndefinedBehaviorSanitizer, the tests of data shared between threads with
# ThreadSanitizer, then each fuzzer for 20 seconds, then the
# Debian package's build and checks. The last line sums what ran: ctest's
# own totals, one test for each fuzzer and one for each package check.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh
bash scripts/install-packages.sh "${build_packages[@]}" "${test_packages[@]}"
logs=$(mktemp -d)
trap 'rm -rf "$logs"' EXIT

passed=0
failed=0
for preset in release sanitize thread; do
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

# Runs a script whose checks each end in a line "PREFIX NAME: passed" or
# "... failed", and counts them; a script that fails before any check
# failed counts as one failure.
counted() {
    local prefix=$1
    shift
    local status=0
    "$@" | tee "$logs/$prefix.log" || status=$?
    local good bad
    good=$(grep -c "^$prefix .*: passed$" "$logs/$prefix.log" || true)
    bad=$(grep -c "^$prefix .*: failed$" "$logs/$prefix.log" || true)
    if ((status != 0 && bad == 0)); then
        echo "$prefix: $* failed before its checks" >&2
        bad=1
    fi
    passed=$((passed + good))
    failed=$((failed + bad))
}
counted fuzz bash fuzz/run.sh 20
counted package bash scripts/package.sh

echo "all: $passed passed, $failed failed"
((failed == 0))
