#!/usr/bin/env bash
# Fuzzes one content reader briefly from fresh seeds: run-fuzzer.sh FUZZER rtf|zipxml WORKDIR SECONDS
set -euo pipefail
fuzzer=$1 kind=$2 workroot=$3 seconds=$4
mkdir -p "$workroot"
work=$(mktemp -d "$workroot/$kind-XXXXXX")
trap 'rm -rf "$work"' EXIT
python3 "$(dirname "$0")/make-seeds.py" "$kind" "$work/corpus"
cd "$work"
"$fuzzer" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=65536 -print_final_stats=1 corpus
