#!/usr/bin/env bash
# Every message the programs pass through tr() has its Japanese, and the
# catalogue holds no message that the programs no longer use.
#
#   tests/message_catalogues.sh SOURCE_DIR
set -euo pipefail
cd "$1"
template=$(mktemp)
trap 'rm -f "$template"' EXIT
xgettext --from-code=UTF-8 --language=C++ --keyword=tr --no-location \
    -o "$template" cli/*.cpp messages/*.cpp tools/zipdata/*.cpp
sed -i 's/charset=CHARSET/charset=UTF-8/' "$template"
for catalogue in messages/po/*.po; do
    msgcmp "$catalogue" "$template"
    msgcmp --use-untranslated "$template" "$catalogue"
done
echo "message catalogues complete"
