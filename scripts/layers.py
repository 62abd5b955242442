#!/usr/bin/env python3
"""Which folder of src/ uses which, lowest layer first, from what the compiler opened.

Usage: layers.py SOURCE_DIR BUILD_DIR NINJA [FOLDER=INCLUDE_DIRS ...]   (the include folders joined by ':')

Two readings, and either fails on an arrow that runs upwards or sideways:
- the build's dependency records (ninja's, or the compiler's .d files): every header each object of a
  folder's library opened, wherever the include line reached it from and however it was spelt;
- every include line of every file of src/, in any #if branch, resolved as the compiler would resolve
  it with its library's include folders; one that names a game folder it cannot reach fails too.
A header belongs to the folder it really lies in: a table seen through the generators' view is still
its owner's.
"""
import os
import re
import subprocess
import sys

# Each folder's layer: a folder may use only folders of a lower layer, and the ones named beside it.
LAYER = {"files": 0, "ui": 1, "audio": 1, "sprites": 2, "core": 3, "forest": 4, "wildlife": 4,
         "trade": 4, "records": 4, "info": 4, "shell": 5, "program": 6}
SIDEWAYS = {"wildlife": {"forest"}}
# The program itself: the files at the top of src/.
PROGRAM_TARGET = "kaatola"

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])\s*([^>"]+?)\s*[>"]')


def allowed(user, used):
    return user == used or LAYER[used] < LAYER[user] or used in SIDEWAYS.get(user, ())


def folder_of(src, path):
    """The game folder a file really lies in, or None outside src/."""
    real = os.path.realpath(path)
    if not real.startswith(src + os.sep):
        return None
    parts = os.path.relpath(real, src).split(os.sep)
    if len(parts) == 1:
        return "program"
    return parts[0]


def target_folder(obj):
    """The folder whose library an object file belongs to, or None for objects of no game layer."""
    m = re.search(r"(?:^|/)src/CMakeFiles/(kaatola(?:_\w+)?)\.dir/", obj)
    if not m:
        return None
    name = m.group(1)
    if name == PROGRAM_TARGET:
        return "program"
    folder = name[len("kaatola_"):]
    return folder if folder in LAYER else None


def ninja_deps(build, ninja):
    out = subprocess.run([ninja, "-C", build, "-t", "deps"], capture_output=True, text=True, check=True).stdout
    deps, obj = {}, None
    for line in out.splitlines():
        if not line.strip():
            continue
        if not line.startswith(" "):
            obj = line.split(":", 1)[0]
            deps[obj] = []
        elif obj is not None:
            deps[obj].append(os.path.join(build, line.strip()))
    return deps


def make_deps(build):
    deps = {}
    for root, _, files in os.walk(build):
        for f in files:
            if not f.endswith(".o.d"):
                continue
            text = open(os.path.join(root, f), encoding="utf-8", errors="replace").read().replace("\\\n", " ")
            if ":" not in text:
                continue
            obj, rest = text.split(":", 1)
            deps[os.path.relpath(os.path.join(build, obj.strip()), build)] = [
                os.path.join(build, p) for p in rest.split() if p != "\\"]
    return deps


def main(argv):
    src, build, ninja = (os.path.realpath(a) if i < 2 else a for i, a in enumerate(argv[1:4]))
    dirs = {}
    for arg in argv[4:]:
        name, _, joined = arg.partition("=")
        dirs[name] = [d for d in joined.split(":") if d]
    faults = []

    # What the compiler opened.
    if os.path.exists(os.path.join(build, ".ninja_deps")):
        deps = ninja_deps(build, ninja)
    else:
        deps = make_deps(build)
    if not any(target_folder(o) for o in deps):
        faults.append(f"no dependency records of the game's libraries in {build}: build it first")
    graph = {f: set() for f in LAYER}
    for obj, headers in deps.items():
        user = target_folder(obj)
        if user is None:
            continue
        for h in headers:
            used = folder_of(src, h)
            if used is None or used == user:
                continue
            graph[user].add(used)
            if used not in LAYER:
                faults.append(f"{obj} opened {os.path.relpath(os.path.realpath(h), src)}, a folder with no layer")
            elif not allowed(user, used):
                faults.append(f"{obj} opened {os.path.relpath(os.path.realpath(h), src)}: {user} -> {used} "
                              "runs upwards or sideways")

    # Every include line, in every branch, as the compiler would resolve it.
    for root, _, files in os.walk(src):
        for f in sorted(files):
            if not f.endswith((".h", ".cpp", ".in")):
                continue
            path = os.path.join(root, f)
            user = folder_of(src, path)
            if user not in LAYER:
                continue
            for n, line in enumerate(open(path, encoding="utf-8", errors="replace"), 1):
                m = INCLUDE.match(line)
                if not m:
                    continue
                quote, name = m.groups()
                where = f"{os.path.relpath(path, src)}:{n}: {line.strip()}"
                candidates = ([os.path.dirname(path)] if quote == '"' else []) + dirs.get(user, [])
                found = next((os.path.join(d, name) for d in candidates if os.path.isfile(os.path.join(d, name))),
                             None)
                if found is None:
                    first = os.path.normpath(name).split(os.sep)[0]
                    if first in LAYER or ".." in name.split("/"):
                        faults.append(f"{where}: not found from {user}'s include folders")
                    continue
                used = folder_of(src, found)
                if used is None or used == user:
                    continue
                if used not in LAYER or not allowed(user, used):
                    faults.append(f"{where}: {user} -> {used} runs upwards or sideways")

    for folder in sorted(LAYER, key=lambda f: (LAYER[f], f)):
        print(f"{folder} -> {' '.join(sorted(graph[folder], key=lambda f: (LAYER.get(f, 99), f)))}")
    for fault in faults:
        print("  " + fault, file=sys.stderr)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
