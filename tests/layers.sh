#!/bin/sh
# Each folder includes only itself and the folders below it: core, notation, the console
# shell, then each edition's search and, above it, its front end.
# Usage: layers.sh SOURCE_DIR
cd "$1" || exit 2
status=0
# check FOLDER ALLOWED: every project include of FOLDER names a folder matching ALLOWED.
check() {
    bad=$(grep -rn '^#include "' "$1" | grep -vE "#include \"($2)/")
    if [ -n "$bad" ]; then
        echo "$1 includes a folder above it:"
        echo "$bad"
        status=1
    fi
}
check core 'core'
check notation 'core|notation'
check console 'core|notation|console'
for e in 16 17; do
    check zarn$e/search "core|notation|console|zarn$e/search"
    check zarn$e/frontend "core|notation|console|zarn$e/search|zarn$e/frontend"
done
exit $status
