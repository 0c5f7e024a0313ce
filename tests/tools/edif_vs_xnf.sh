#!/usr/bin/env bash
# Proves the EDIF netlist of a design, read back with its vendor's cell
# functions, equivalent to the XNF netlist of the same design (berkeley-abc
# dsec, or cec when neither has a flip-flop). Run by hand from the build tree:
#
#   edif_vs_xnf.sh EQ_TOOLS VENDOR FILE.vhd[,MORE.vhd...] [RESET[:low]]
#
# With RESET, both sides start with the reset input active in the first
# frame: a vendor's cells may keep a register inverted, so the power-up
# contents of a design without initial values are no common ground.
# EQ_TOOLS is the folder of the XNF checker's scripts (xnf2blif.py,
# blifprep.py); TV names the compiler (default ./tvvhdl), EDIF2BLIF the
# converter (default ./tests/tools/edif2blif), TOP the design's top unit
# (default: the last one analysed). Prints one line: VENDOR
# EQUIVALENT, NOT EQUIVALENT or ERROR with its reason; exit 0 only for the first.
set -u
[ $# -eq 3 ] || [ $# -eq 4 ] || { echo "usage: edif_vs_xnf.sh EQ_TOOLS VENDOR FILE.vhd[,MORE.vhd...] [RESET[:low]]" >&2; exit 2; }
tools=$1 vendor=$2 reset=${4:-}
IFS=, read -r -a files <<< "$3"
tv=$(realpath "${TV:-./tvvhdl}")
e2b=$(realpath "${EDIF2BLIF:-./tests/tools/edif2blif}")
for i in "${!files[@]}"; do files[$i]=$(realpath "${files[$i]}"); done
work=$(mktemp -d) || exit 2
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 2
fail() { echo "$vendor ERROR $1"; exit 2; }
top=(); [ -n "${TOP:-}" ] && top=(-e "$TOP")
"$tv" -f xnf -o tv.xnf "${top[@]}" "${files[@]}" > xnf.log 2>&1 || fail "xnf compile: $(grep -m1 '#' xnf.log)"
"$tv" -f "$vendor" -h -o tv.edf "${top[@]}" "${files[@]}" > edf.log 2>&1 || fail "$vendor compile: $(grep -m1 '#' edf.log)"
python3 "$tools/xnf2blif.py" tv.xnf x.blif 2> x.log || fail "$(head -1 x.log)"
"$e2b" "$vendor" tv.edf e.blif 2> e.log || fail "$(head -1 e.log)"
ropt=()
if [ -n "$reset" ]; then
  ropt=(--reset "$reset")
  # A flip-flop of initial value 1 on each side makes the common form force
  # the reset in the first frame.
  for b in x e; do
    clk=$(awk '$1 == ".latch" && NF >= 6 { print $5; exit }' $b.blif)
    [ -n "$clk" ] || fail "--reset on a design without flip-flops"
    sed -i "s/^\.end\$/.names \$one\n1\n.latch \$one \$first re $clk 1\n.end/" $b.blif
  done
fi
python3 "$tools/blifprep.py" x.blif x.p.blif "${ropt[@]}" > /dev/null 2> xp.log || fail "$(head -1 xp.log)"
python3 "$tools/blifprep.py" e.blif e.p.blif "${ropt[@]}" > /dev/null 2> ep.log || fail "$(head -1 ep.log)"
if grep -q '^\.latch' x.p.blif || grep -q '^\.latch' e.p.blif; then cmd=dsec; else cmd=cec; fi
timeout 600 berkeley-abc -c "$cmd -T 300 x.p.blif e.p.blif" > abc.log 2>&1
if grep -q 'Networks are equivalent' abc.log; then echo "$vendor EQUIVALENT ($cmd)"; exit 0; fi
if grep -q 'NOT EQUIVALENT' abc.log; then echo "$vendor NOT EQUIVALENT: $(grep -m1 'NOT EQUIV' abc.log)"; exit 1; fi
fail "undecided: $(tail -1 abc.log)"
