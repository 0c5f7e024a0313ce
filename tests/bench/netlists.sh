#!/bin/sh
# Compiles every benchmark design for each measured format and keeps the
# output files, so that a speed change can be checked to leave every netlist
# byte for byte the same:
#   tests/bench/netlists.sh build/tvvhdl /tmp/before
#   ... change, rebuild ...
#   tests/bench/netlists.sh build/tvvhdl /tmp/after && diff -r /tmp/before /tmp/after
set -eu
tvvhdl=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
out=$2
designs=$(cd "$(dirname "$0")/../data/bench" && pwd)
mkdir -p "$out"
for target in "xnf 4k" "xilinx 4k" "altera flex10k" "amd mach4"; do
    set -- $target
    dir="$out/$1"
    mkdir -p "$dir"
    for src in "$designs"/*.vhd; do
        name=$(basename "$src" .vhd)
        cp "$src" "$dir/$name.vhd"
        # The transcript carries timings; keep only the exit status of it.
        rc=0
        (cd "$dir" && "$tvvhdl" -f "$1" -p "$2" "$name.vhd" >/dev/null 2>&1) || rc=$?
        echo "$name $rc" >> "$dir/status"
        rm -f "$dir/$name.vhd"
    done
done
