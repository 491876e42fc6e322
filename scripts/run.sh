#!/usr/bin/env bash
# Installs what is missing (Debian 12, as root), builds the programs and the
# national postal data, and opens the search window.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh
bash scripts/install-packages.sh "${build_packages[@]}"
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF
cmake --build build -j2
exec build/bin/zipsearch
