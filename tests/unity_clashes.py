#!/usr/bin/env python3
"""Lists the names that could bind across files of one compile group.

The library layers compile their files in groups (TV_UNITY_GROUPS in the top
CMakeLists.txt): a group's files are included one after the other into one
source. A file-local function whose name another file of the group defines,
declares or calls may then be chosen by overload resolution in that other
file and compile silently; a macro of one file rewrites the files after it;
a using-directive reaches them too. This script compiles each grouped file
on its own at -O0 (so that no call is inlined away), reads the objects'
symbols and prints, per group, every such name with the files involved.
It prints nothing and exits 0 when the groups are clean.

    tests/unity_clashes.py [-j N] [--list] [--keep DIR]

--list prints every file's file-local names as well. Run it from anywhere:
the source tree is found from this file's place.
"""
import argparse
import concurrent.futures
import os
import re
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def read_groups():
    text = open(os.path.join(ROOT, "CMakeLists.txt"), encoding="utf-8").read()
    block = re.search(r"set\(TV_UNITY_GROUPS(.*?)\)\s*\n", text, re.S)
    if not block:
        sys.exit("no TV_UNITY_GROUPS in CMakeLists.txt")
    groups = {}
    for name, files in re.findall(r'"(\w+):([^"]*)"', block.group(1)):
        groups[name] = files.split()
    return groups


def compile_object(rel, outdir):
    src = os.path.join(ROOT, "src", rel + ".cpp")
    obj = os.path.join(outdir, rel.replace("/", "_") + ".o")
    if os.path.exists(obj) and os.path.getmtime(obj) > os.path.getmtime(src):
        return rel, subprocess.run(["nm", "-C", obj], check=True, capture_output=True, text=True).stdout
    cmd = ["g++", "-std=c++20", "-O0", "-g0", "-w", "-I", os.path.join(ROOT, "src"), "-c", src, "-o", obj]
    subprocess.run(cmd, check=True)
    out = subprocess.run(["nm", "-C", obj], check=True, capture_output=True, text=True).stdout
    return rel, out


SKIP = ("typeinfo", "vtable", "VTT", "construction vtable", "guard variable", "non-virtual thunk",
        "virtual thunk", "TLS ", "transaction clone")


def entity_name(sym):
    """The name of a demangled symbol without its arguments and template
    arguments: 'ns::(anonymous namespace)::f(int)' -> 'ns::(anonymous namespace)::f'."""
    depth = 0
    out = []
    i = 0
    while i < len(sym):
        c = sym[i]
        if sym.startswith("(anonymous namespace)", i):
            out.append("(anonymous namespace)")
            i += len("(anonymous namespace)")
            continue
        if c == "<" and not "".join(out).endswith("operator"):
            depth += 1
        elif c == ">" and depth:
            depth -= 1
        elif c == "(" and depth == 0:
            break
        elif depth == 0:
            out.append(c)
        i += 1
    return "".join(out).strip()


def last_component(name):
    parts = name.split("::")
    return parts[-1]


def symbols(nm_text):
    """(file-local names, every name defined or referenced), by last name component."""
    local, every = {}, set()
    for line in nm_text.splitlines():
        parts = line.split(None, 2) if line[:1] != " " else ["", *line.split(None, 1)]
        if len(parts) < 3:
            continue
        kind, sym = parts[1], parts[2]
        if any(sym.startswith(s) for s in SKIP) or "{lambda" in sym or sym.startswith("."):
            continue
        name = entity_name(sym)
        if not name or "operator" in name or name.startswith("std::") or name.startswith("__"):
            continue
        # A function's own static variables ('f()::buf') belong to it.
        if ")::" in sym:
            continue
        base = last_component(name)
        if not re.fullmatch(r"[A-Za-z_]\w*", base):
            continue
        every.add(base)
        is_local = "(anonymous namespace)" in name or (kind in "tdbrs" and kind.islower())
        if is_local:
            # Members of a file-local class clash as classes do: a second
            # definition of the class is a compile error, never a silent bind.
            qual = name.split("::")
            if len(qual) >= 2 and qual[-2] != "(anonymous namespace)" and "(anonymous namespace)" in qual[:-1]:
                continue
            local.setdefault(base, set()).add(sym)
    return local, every


def macros_and_directives(rel):
    text = open(os.path.join(ROOT, "src", rel + ".cpp"), encoding="utf-8", errors="replace").read()
    defined = re.findall(r"^\s*#\s*define\s+(\w+)", text, re.M)
    undone = set(re.findall(r"^\s*#\s*undef\s+(\w+)", text, re.M))
    directives = re.findall(r"^using\s+namespace\s+([\w:]+)\s*;", text, re.M)
    return [m for m in defined if m not in undone], directives, set(re.findall(r"\b\w+\b", text))


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("-j", type=int, default=2)
    ap.add_argument("--list", action="store_true")
    ap.add_argument("--keep", help="keep the objects in this folder and reuse those newer than their source")
    args = ap.parse_args()
    groups = read_groups()
    files = [f for g in groups.values() for f in g]
    with tempfile.TemporaryDirectory() as tmp:
        outdir = args.keep or tmp
        os.makedirs(outdir, exist_ok=True)
        with concurrent.futures.ThreadPoolExecutor(args.j) as pool:
            nm = dict(pool.map(lambda f: compile_object(f, outdir), files))
    header_words = set()
    for folder, _, names in os.walk(os.path.join(ROOT, "src")):
        for n in names:
            if n.endswith((".h", ".inc", ".def")):
                text = open(os.path.join(folder, n), encoding="utf-8", errors="replace").read()
                header_words.update(re.findall(r"\b\w+\b", text))
    found = False
    for group, members in groups.items():
        info = {f: symbols(nm[f]) for f in members}
        text = {f: macros_and_directives(f) for f in members}
        report = []
        for a in members:
            local_a, _ = info[a]
            if args.list:
                print(f"{group} {a}: {' '.join(sorted(local_a))}")
            for name in sorted(local_a):
                others = [b for b in members if b != a and name in info[b][1]]
                # A header's own file-local entity (a static constant, an
                # inline helper) is the same one in every file that includes
                # it: the group's include guard keeps one copy.
                if name in header_words and all(info[b][0].get(name) == local_a[name] for b in others):
                    continue
                if others:
                    report.append(f"  file-local {name} of {a} is also named in {', '.join(others)}")
            macros, directives, _ = text[a]
            for m in macros:
                others = [b for b in members if b != a and m in text[b][2]]
                if others:
                    report.append(f"  macro {m} of {a} is also a word of {', '.join(others)}")
            for d in directives:
                # Harmless where every other file of the group says it too.
                if all(d in text[b][1] for b in members if b != a):
                    continue
                report.append(f"  using namespace {d} in {a} reaches the group's later files")
        if report:
            found = True
            print(f"group {group}:")
            print("\n".join(report))
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
