#!/usr/bin/env python3
"""Checks that the libraries keep their order: none includes or links one above it.

    scripts/check_layers.py [SOURCE_DIR]     # exit 0: in order; 1: each break printed

Each top folder is a library (its CMakeLists.txt). Lowest first:

    platform (framebuffer, input, files)
    model  <  crystallography  <  analysis  <  solid
    view, postscript (on view), export (on view)
    api
    shell, cli (on shell), python, workbench

The platform's hosts (HOST_FILES: the window, scripted and test hosts the
program runs on) stand on the rest of platform, and only shell, cli and
workbench include them.

A library may include the ones below it and those it is said to stand on
beside it, nothing else; the shell includes nothing of export. MAY_INCLUDE is
the whole rule. What is read: the #include "folder/..." lines of every .h and
.cpp in a library's folder, and the targets that quanvex_library(... DEPENDS
...) and target_link_libraries name in its CMakeLists.txt. tests/, bench/ and
fuzz/ may include anything. A library not there yet (api, workbench) is
checked once it is. A top folder of C++ sources the table does not know is a
break too, so that the table stays whole.
"""

import fnmatch
import os
import re
import sys

# The platform's files that run the program on a machine: the Host and the
# Platform it drives, and the hosts themselves. Only the program's front ends
# open a host; the rest of the platform never includes these.
HOST_FILES = ["platform.*", "sdl_host.*", "window_host_loader.*", "window_module.*", "script_host.*",
              "null_host.*"]
HOSTS = "platform hosts"

CORE = {"platform", "model", "crystallography", "analysis", "solid"}
OUTPUTS = CORE | {"view", "postscript", "export"}

# What each library may include besides itself.
MAY_INCLUDE = {
    "platform": set(),
    HOSTS: {"platform"},
    "model": {"platform"},
    "crystallography": {"platform", "model"},
    "analysis": {"platform", "model", "crystallography"},
    "solid": {"platform", "model", "crystallography", "analysis"},
    "view": CORE,
    "postscript": CORE | {"view"},
    "export": CORE | {"view"},
    "api": OUTPUTS,
    # The viewer's screens draw with the view; the report pictures and 3D
    # models of export/ are written by the command line, never by the shell.
    "shell": (OUTPUTS - {"export"}) | {"api", HOSTS},
    "cli": OUTPUTS | {"api", HOSTS, "shell"},
    "python": OUTPUTS | {"api"},
    "workbench": OUTPUTS | {"api", HOSTS},
}

# Folders that are no library: they may include any library.
NOT_LIBRARIES = {"tests", "bench", "fuzz", "packaging", "docs", "examples", "scripts"}

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"/]+)/([^"]+)"')
LINK_COMMAND = re.compile(r"\b(quanvex_library|target_link_libraries)\s*\(([^()]*)\)")
TARGET_COMMAND = re.compile(r"\b(quanvex_library|add_library|add_executable|pybind11_add_module)\s*\(([^()]*)\)")
LINK_WORDS = {"PUBLIC", "PRIVATE", "INTERFACE"}


def is_host_file(name):
    return any(fnmatch.fnmatch(name, pattern) for pattern in HOST_FILES)


def library_of(folder, name):
    """The library a file of a top folder belongs to."""
    return HOSTS if folder == "platform" and is_host_file(name) else folder


def describe(library):
    return "the platform's hosts" if library == HOSTS else library + "/"


def allowed_text(library):
    names = [describe(n) for n in MAY_INCLUDE if n in MAY_INCLUDE[library]]
    return ", ".join(names) if names else "nothing but itself"


def top_folders(root):
    return sorted(name for name in os.listdir(root)
                  if os.path.isdir(os.path.join(root, name))
                  and not name.startswith((".", "build", "dist")))


def sources(root, folder):
    for directory, subfolders, files in os.walk(os.path.join(root, folder)):
        subfolders.sort()
        for name in sorted(files):
            if name.endswith((".h", ".cpp")):
                yield os.path.join(directory, name)


def include_breaks(root, folders):
    """(library, "include", included library, place, line) of each include against the table."""
    for folder in folders:
        for path in sources(root, folder):
            relative = os.path.relpath(path, root)
            library = library_of(folder, os.path.basename(path))
            with open(path, encoding="utf-8", errors="replace") as source:
                for number, line in enumerate(source, 1):
                    match = INCLUDE.match(line)
                    if not match:
                        continue
                    target_folder, rest = match.groups()
                    if target_folder not in MAY_INCLUDE and target_folder not in NOT_LIBRARIES:
                        continue   # not one of ours
                    included = library_of(target_folder, os.path.basename(rest))
                    if included != library and included not in MAY_INCLUDE[library]:
                        yield library, "include", included, f"{relative}:{number}", line.strip()


def cmake_commands(root, folders, pattern):
    """(folder, place, command, words) of each command the pattern finds in
    the libraries' CMakeLists.txt, comments left out."""
    for folder in folders:
        path = os.path.join(root, folder, "CMakeLists.txt")
        if not os.path.exists(path):
            continue
        with open(path, encoding="utf-8") as listing:
            text = re.sub(r"#[^\n]*", "", listing.read())
        for match in pattern.finditer(text):
            words = match.group(2).split()
            if words:
                line = text.count("\n", 0, match.start()) + 1
                place = f"{os.path.relpath(path, root)}:{line}"
                yield folder, place, match.group(1), words


def cmake_targets(root, folders):
    """The library each target defined in a library's CMakeLists.txt belongs to."""
    owner = {}
    for folder, _, command, words in cmake_commands(root, folders, TARGET_COMMAND):
        # quanvex_library takes its folder's files; the others name theirs.
        files = [w for w in words if w.endswith(".cpp")] if command != "quanvex_library" else []
        hosts = files and all(is_host_file(f) for f in files)
        owner[words[0]] = HOSTS if folder == "platform" and hosts else folder
    return owner


def link_breaks(root, folders):
    """(library, "link", linked library, place, line) of each link against the table."""
    owner = cmake_targets(root, folders)
    for folder, place, command, words in cmake_commands(root, folders, LINK_COMMAND):
        library = owner.get(words[0], folder)
        linked = words[1:]
        if command == "quanvex_library":
            linked = linked[linked.index("DEPENDS") + 1:] if "DEPENDS" in linked else []
        for word in linked:
            target = owner.get(word)
            if word in LINK_WORDS or target is None or target == library:
                continue
            if target not in MAY_INCLUDE[library]:
                yield library, "link", target, place, f"{words[0]} links {word}"


def main():
    root = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), ".."))
    folders = [f for f in top_folders(root) if f in MAY_INCLUDE]
    unknown = [f for f in top_folders(root)
               if f not in MAY_INCLUDE and f not in NOT_LIBRARIES and any(sources(root, f))]
    breaks = list(include_breaks(root, folders)) + list(link_breaks(root, folders))
    for library, verb, below, place, line in breaks:
        print(f"{place}: {describe(library)} may not {verb} {describe(below)} "
              f"(it may {verb} {allowed_text(library)}): {line}")
    for folder in unknown:
        print(f"{folder}/: a folder of C++ sources that scripts/check_layers.py does not place among the libraries")
    if breaks or unknown:
        print(f"{len(breaks) + len(unknown)} break(s) of the libraries' order")
        return 1
    print("The libraries keep their order")
    return 0


if __name__ == "__main__":
    sys.exit(main())
