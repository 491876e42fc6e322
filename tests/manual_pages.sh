#!/usr/bin/env bash
# Renders each manual page as man shows it and checks that groff has
# nothing to warn about and that no escape is shown instead of its
# character (a "\ r" where "\r" was meant); then compares the command line's
# escapes passage with the text the user must read.
#
#   tests/manual_pages.sh BUILD_DIR
set -euo pipefail
build=$1
export LC_ALL=C.UTF-8 MANWIDTH=80
status=0
for page in "$build/cli/zipsearch-cli.1" "$build/window/zipsearch.1" "$build/list_window/zipsearch-list.1" \
    "$build/tools/zipdata/zipdata.1"; do
    warnings=$(man --warnings -l "$page" 2>&1 >/dev/null || true)
    if [[ -n $warnings ]]; then
        echo "$page: $warnings" >&2
        status=1
    fi
    if man -l "$page" 2>/dev/null | grep -n '\\ ' >&2; then
        echo "$page: an escape shown as text" >&2
        status=1
    fi
done
# Rendered wide, so that the passage is on one line wherever the page's
# filling would break or hyphenate it.
expected='line end is written \r or \n, a tab \t and a backslash \\, so no field'
if ! MANWIDTH=1000 man -l "$build/cli/zipsearch-cli.1" 2>/dev/null | grep -qF "$expected"; then
    echo "zipsearch-cli.1 does not render: $expected" >&2
    status=1
fi
exit $status
