#!/bin/sh
# Compares two output trees of netlists.sh file by file, byte for byte except
# for the writers' clock lines (the EDIF TimeStamp, the XNF PROG line, the
# CUPL Date and the MINC creation date), which change from run to run.
# Exit status 0 when every file is the same.
set -u
a=$1
b=$2
mask() {
    sed -e 's/(TimeStamp [0-9 ]*)/(TimeStamp)/' \
        -e 's/^\(PROG, .* at \)[0-9]*:[0-9]* on [0-9/]*"$/\1"/' \
        -e 's/^Date       [0-9/]*;$/Date;/' \
        -e 's/^\(\*\* .*\)[0-9][0-9]*[/:][0-9/: ]*$/\1/' "$1"
}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
status=0
for f in $( (cd "$a" && find . -type f; cd "$b" && find . -type f) | sort -u); do
    if [ ! -f "$a/$f" ] || [ ! -f "$b/$f" ]; then
        echo "only in one tree: $f"
        status=1
    elif ! cmp -s "$a/$f" "$b/$f"; then
        mask "$a/$f" > "$tmp/a"
        mask "$b/$f" > "$tmp/b"
        if ! cmp -s "$tmp/a" "$tmp/b"; then
            echo "differs: $f"
            status=1
        fi
    fi
done
[ $status -eq 0 ] && echo "all the same"
exit $status
