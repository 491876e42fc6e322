#!/usr/bin/env bash
# Installs what is missing (Debian 12, as root), builds everything and runs
# every test: once in the release build, once with AddressSanitizer and
# UndefinedBehaviorSanitizer, then each fuzzer for 20 seconds.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh
bash scripts/install-packages.sh "${build_packages[@]}" "${test_packages[@]}"
for preset in release sanitize; do
    cmake --preset "$preset"
    cmake --build --preset "$preset"
    ctest --preset "$preset"
done
bash fuzz/run.sh 20
