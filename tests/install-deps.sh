#!/usr/bin/env bash
# Installs what the test suite needs beyond a C++ build machine: xboard, Xvfb and the
# phalanx opponent for the GUI game, polyglot for the games under UCI, chess.js for the differential notation test, and clang
# with its libFuzzer and sanitizer runtimes for the fuzz targets; valgrind for tools/measure.sh.
# Safe to run again; installs only what is missing.
set -euo pipefail
cd "$(dirname "$0")/.."

sudo_cmd=()
[ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)

packages=(cmake g++ libgtest-dev clang-format-14 clang-14 libclang-rt-14-dev valgrind xboard xvfb xauth
    phalanx polyglot)
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
# Node.js may come from elsewhere than Debian; only a machine without npm gets Debian's.
command -v npm >/dev/null 2>&1 || missing+=(nodejs npm)
if [ ${#missing[@]} -gt 0 ]; then
    "${sudo_cmd[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq "${missing[@]}" >/dev/null
fi

if [ ! -d tests/notation/differential/node_modules/chess.js ]; then
    npm install --prefix tests/notation/differential --no-save --no-package-lock --no-audit \
        --no-fund --silent chess.js@1.4.0
fi
