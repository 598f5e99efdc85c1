#!/bin/bash
# Installs what is missing, builds the program and runs it.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/common.sh

ensure_packages
ensure_locales
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBELLWIG_GUI=ON -DBELLWIG_TESTS=OFF -DBELLWIG_BENCH=OFF
cmake --build build -j"$(jobs_count)" --target bellwig
export NO_AT_BRIDGE=1
with_display ./build/bin/bellwig "$@"
