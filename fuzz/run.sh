#!/bin/bash
# Runs the table-file fuzz target for a bounded time from a fresh seed corpus of valid files and the
# inputs in fuzz/regressions.
# usage: fuzz/run.sh <fuzz build folder> <seconds>
# A crash, a leak or a sanitizer report makes libFuzzer exit non-zero, and so this script.
set -euo pipefail
build="$1"
seconds="${2:-60}"
corpus="$build/fuzz/corpus"
rm -rf "$corpus" && mkdir -p "$corpus"
"$build/fuzz/fuzz_table_corpus" "$corpus"
# Inputs that once failed stay in the corpus.
cp "$(dirname "$0")"/regressions/* "$corpus"/
echo "seed corpus: $(ls "$corpus" | wc -l) files"
cd "$build/fuzz"
./fuzz_table -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 corpus
