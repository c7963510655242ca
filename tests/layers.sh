#!/bin/sh
# Each folder includes only itself and the folders below it: core, notation, the search room
# both searches share, the console shell, then each edition's search and, above it, its
# front end; the developer tools above both editions. The tests stand above everything they
# test: a test folder includes the program's folders, the tools, the shared test support and
# itself, never another test folder; the support includes no test folder either.
# Usage: layers.sh SOURCE_DIR
cd "$1" || exit 2
status=0
# check FOLDER ALLOWED: every project include of FOLDER names a folder matching ALLOWED.
check() {
    bad=$(grep -rn '^#include "' "$1" --include='*.h' --include='*.cpp' | grep -vE "#include \"($2)/")
    if [ -n "$bad" ]; then
        echo "$1 includes a folder above it:"
        echo "$bad"
        status=1
    fi
}
program='core|notation|search|console|zarn16/search|zarn16/frontend|zarn17/search|zarn17/frontend'
check core 'core'
check notation 'core|notation'
check search 'core|notation|search'
check console 'core|notation|search|console'
for e in 16 17; do
    check zarn$e/search "core|notation|search|console|zarn$e/search"
    check zarn$e/frontend "core|notation|search|console|zarn$e/search|zarn$e/frontend"
done
check tools "$program|tools"
check tests/support "$program|tools|tests/support"
for dir in tests/*/; do
    dir=${dir%/}
    case $dir in
    tests/support) ;;
    # An edition's tests reach no folder of the other edition.
    tests/zarn1[67]) e=${dir#tests/zarn}
        check "$dir" "core|notation|search|console|zarn$e/search|zarn$e/frontend|tools|tests/support|$dir" ;;
    *) check "$dir" "$program|tools|tests/support|$dir" ;;
    esac
done
exit $status
