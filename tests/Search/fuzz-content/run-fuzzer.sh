#!/usr/bin/env bash
# Fuzzes one content reader briefly from fresh seeds:
#   run-fuzzer.sh FUZZER WORKDIR SECONDS SEED-COMMAND...   (the seed command gets the corpus folder last)
set -euo pipefail
fuzzer=$1 workroot=$2 seconds=$3
shift 3
mkdir -p "$workroot"
work=$(mktemp -d "$workroot/$(basename "$fuzzer")-XXXXXX")
trap 'rm -rf "$work"' EXIT
"$@" "$work/corpus"
cd "$work"
"$fuzzer" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=65536 -print_final_stats=1 corpus
