#!/usr/bin/env python3
"""The check of the libraries' order (scripts/check_layers.py) on small trees
made here: each break is named with its place and rule, and what is allowed
and what is no library's passes."""

import os
import subprocess
import sys
import tempfile
import unittest

CHECK = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts", "check_layers.py")


def make_tree(root, files):
    for path, text in files.items():
        full = os.path.join(root, path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "w", encoding="utf-8") as out:
            out.write(text)


def run_check(files):
    with tempfile.TemporaryDirectory() as root:
        make_tree(root, files)
        done = subprocess.run([sys.executable, CHECK, root], capture_output=True, text=True, check=False)
        return done.returncode, done.stdout.splitlines()


ALLOWED = {
    "platform/CMakeLists.txt": "quanvex_library(quanvex_platform EXCLUDE sdl_host.cpp)\n"
                               "add_library(quanvex_platform_sdl STATIC sdl_host.cpp)\n"
                               "target_link_libraries(quanvex_platform_sdl PUBLIC quanvex_platform)\n",
    "platform/graphics.cpp": '#include "platform/graphics.h"\n#include "platform/font8x8.h"\n',
    "platform/script_host.cpp": '#include "platform/platform.h"\n#include "platform/png_writer.h"\n',
    "model/CMakeLists.txt": "quanvex_library(quanvex_model DEPENDS quanvex_platform)\n",
    "model/a.cpp": '#include "model/a.h"\n#include <vector>\n#include "platform/file_system.h"\n'
                   '//   #include "view/view.h"   in a comment\n',
    "analysis/b.cpp": '#include "crystallography/point_group.h"\n',
    "view/CMakeLists.txt": "quanvex_library(quanvex_view DEPENDS\n  quanvex_model # the crystal\n  quanvex_platform)\n",
    "shell/s.cpp": '#include "platform/window_host_loader.h"\n#include "postscript/settings_file.h"\n',
    "cli/c.cpp": '#include "shell/program_entry.h"\n#include "export/solid.h"\n',
    "python/p.cpp": '#include "api/crystal.h"\n#include "view/view.h"\n',
    "python/CMakeLists.txt": "pybind11_add_module(quanvex_python MODULE p.cpp)\n"
                             "target_link_libraries(quanvex_python PRIVATE quanvex_api)\n",
    "api/CMakeLists.txt": "quanvex_library(quanvex_api DEPENDS quanvex_export quanvex_postscript)\n",
    "cli/CMakeLists.txt": "quanvex_library(quanvex_cli DEPENDS quanvex_shell)\n",
    "shell/CMakeLists.txt": "quanvex_library(quanvex_shell DEPENDS quanvex_view)\n",
    "tests/model/x_test.cpp": '#include "cli/command.h"\n#include "platform/sdl_host.h"\n',
    "fuzz/f.cpp": '#include "shell/program_entry.h"\n',
    "packaging/icon_scaler.cpp": '#include <png.h>\n',
}


class CheckLayersTest(unittest.TestCase):
    def test_an_ordered_tree_passes(self):
        code, lines = run_check(ALLOWED)
        self.assertEqual(code, 0, lines)
        self.assertEqual(lines, ["The libraries keep their order"])

    def test_each_break_is_named_with_its_place_and_rule(self):
        files = dict(ALLOWED)
        files.update({
            "model/a.cpp": '#include "model/a.h"\n  #  include "view/view.h"\n',
            "analysis/b.cpp": '#include "platform/sdl_host.h"\n',
            "platform/graphics.cpp": '#include "platform/graphics.h"\n#include "platform/platform.h"\n',
            "shell/s.cpp": '#include "export/solid.h"\n#include "cli/command.h"\n',
            "python/p.cpp": '#include "shell/toolkit.h"\n#include "cli/command.h"\n',
            "python/CMakeLists.txt": "pybind11_add_module(quanvex_python MODULE p.cpp)\n"
                                     "target_link_libraries(quanvex_python PRIVATE quanvex_cli)\n",
            "solid/t.cpp": '#include "tests/model/test_data.h"\n',
            "model/CMakeLists.txt": "quanvex_library(quanvex_model DEPENDS quanvex_platform quanvex_view)\n",
            "crystallography/CMakeLists.txt": "quanvex_library(quanvex_crystallography DEPENDS quanvex_model)\n"
                                              "target_link_libraries(quanvex_crystallography PRIVATE\n"
                                              "  quanvex_platform_sdl)\n",
            "gadgets/g.cpp": "int g;\n",
        })
        code, lines = run_check(files)
        self.assertEqual(code, 1, lines)
        expected = {
            "model/a.cpp:2": "model/ may not include view/ (it may include platform/)",
            "analysis/b.cpp:1": "analysis/ may not include the platform's hosts",
            "platform/graphics.cpp:2": "platform/ may not include the platform's hosts (it may include nothing but itself)",
            "shell/s.cpp:1": "shell/ may not include export/",
            "shell/s.cpp:2": "shell/ may not include cli/",
            "python/p.cpp:1": "python/ may not include shell/",
            "python/p.cpp:2": "python/ may not include cli/",
            "python/CMakeLists.txt:2": "python/ may not link cli/",
            "solid/t.cpp:1": "solid/ may not include tests/",
            "model/CMakeLists.txt:1": "model/ may not link view/",
            "crystallography/CMakeLists.txt:2": "crystallography/ may not link the platform's hosts",
            "gadgets/": "does not place among the libraries",
        }
        for place, rule in expected.items():
            self.assertTrue(any(line.startswith(place + ":") and rule in line for line in lines),
                            f"{place}: {rule}\n" + "\n".join(lines))
        self.assertEqual(lines[-1], f"{len(expected)} break(s) of the libraries' order")

    def test_a_library_not_there_yet_is_checked_once_it_is(self):
        files = dict(ALLOWED)
        files["api/crystal.h"] = '#include "model/crystal_model.h"\n#include "cli/command.h"\n'
        files["workbench/w.cpp"] = '#include "api/crystal.h"\n#include "shell/toolkit.h"\n'
        code, lines = run_check(files)
        self.assertEqual(code, 1, lines)
        self.assertTrue(any(line.startswith("api/crystal.h:2: api/ may not include cli/") for line in lines), lines)
        self.assertTrue(any(line.startswith("workbench/w.cpp:2: workbench/ may not include shell/") for line in lines),
                        lines)
        self.assertEqual(lines[-1], "2 break(s) of the libraries' order")


if __name__ == "__main__":
    unittest.main()
