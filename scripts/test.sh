#!/bin/bash
# Installs what is missing, builds everything and runs every test:
#  1. the program and all tests (GUI tests on a virtual display), the long tests and the tree checks
#     included;
#  2. in one tree built with AddressSanitizer and UndefinedBehaviorSanitizer: the engine tests (every
#     test program of the folders below the windows) and the program's start-up tests (the
#     application's tests), one build of the libraries for both and no other window test program;
#  3. the engine's, the tables' and the facade's tests under ThreadSanitizer (the tables load on several
#     threads at once), only those programs built;
#  4. the table-file fuzz target for FUZZ_SECONDS (default 60) from a seed corpus of valid files, only
#     that target built.
# The sanitizer runs pick their tests by CTest label (tests/CMakeLists.txt): the folder a test program tests,
# nodisplay for a test that needs no display; they leave out the long tests (label long) and the tree
# checks (label check), which the first run has run once already.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/common.sh

ensure_packages
ensure_locales
JOBS="$(jobs_count)"
export NO_AT_BRIDGE=1

echo "== build and test"
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBELLWIG_GUI=ON -DBELLWIG_TESTS=ON -DBELLWIG_BENCH=ON
cmake --build build -j"$JOBS"
with_display timeout 1800 ctest --test-dir build --no-tests=error --output-on-failure --timeout 120 -j"$JOBS"

echo "== engine tests and the program's start-up tests under the sanitizers"
# The engine's test programs and the application's; the libraries are built once for both. A test program
# not built here has no labels in this tree, so the labels below pass it over.
SANITIZED_TESTS="test_library test_core test_dbengine_dstable test_dbengine_tables test_dbengine test_tools_calc
    test_reports test_analysis test_datamodels_budget test_app guitest_app"
cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DBELLWIG_SANITIZE=ON -DBELLWIG_GUI=ON -DBELLWIG_BENCH=OFF
# shellcheck disable=SC2086
cmake --build build-asan -j"$JOBS" --target $SANITIZED_TESTS
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 LSAN_OPTIONS=suppressions="$PWD/scripts/lsan.supp" \
    with_display timeout 1800 ctest --test-dir build-asan --no-tests=error --output-on-failure --timeout 600 \
    -j"$JOBS" -L '^(nodisplay|app)$' -LE '^(long|check|gui)$'

echo "== engine, table and facade tests under ThreadSanitizer"
cmake -S . -B build-tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBELLWIG_TSAN=ON -DBELLWIG_GUI=OFF -DBELLWIG_BENCH=OFF
cmake --build build-tsan -j"$JOBS" --target test_dbengine_dstable test_dbengine_tables test_dbengine
TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1" \
    timeout 1800 ctest --test-dir build-tsan --no-tests=error --output-on-failure --timeout 600 -j"$JOBS" \
    -L '^dbengine$' -LE long

echo "== fuzzing the table reader"
if [ -f fuzz/CMakeLists.txt ]; then
    CC=clang-14 CXX=clang++-14 cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBELLWIG_FUZZ=ON \
        -DBELLWIG_GUI=OFF -DBELLWIG_TESTS=OFF -DBELLWIG_BENCH=OFF
    cmake --build build-fuzz -j"$JOBS" --target fuzz_table fuzz_table_corpus
    ./fuzz/run.sh build-fuzz "${FUZZ_SECONDS:-60}"
else
    echo "no fuzz targets"
fi
echo "== all passed"
