#!/usr/bin/python3
"""The manual page renders as written: no stray control characters (a "\\f"
written through a string escape becomes a form feed, and man prints its
neighbours run together), no warnings from man, and each command's synopsis
names the options its section describes."""
import os
import re
import subprocess
import sys
import unittest

PAGE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "packaging", "quanvex.1")


def rendered():
    environment = dict(os.environ, MANWIDTH="200", LC_ALL="C.UTF-8")
    done = subprocess.run(["man", "--warnings", "-l", PAGE], capture_output=True, text=True, env=environment,
                          check=True)
    return done.stdout, done.stderr


class ManualPage(unittest.TestCase):
    def test_no_control_characters_in_the_source(self):
        with open(PAGE, encoding="utf-8") as page:
            for number, line in enumerate(page, 1):
                self.assertIsNone(re.search(r"[\x00-\x08\x0b-\x1f\x7f]", line), "line %d: %r" % (number, line))

    def test_renders_without_warnings(self):
        text, warnings = rendered()
        self.assertEqual(warnings, "")
        self.assertNotIn("NR, P", text)

    def test_the_habit_options_read_the_same_in_build_and_measure(self):
        text, _ = rendered()
        plain = re.sub(r".\x08", "", text)
        self.assertEqual(plain.count("--bfdh N, --centring P|A|B|C|I|F|R, --block NAME"), 2)

    def test_the_forms_synopsis_names_block_and_json(self):
        text, _ = rendered()
        plain = re.sub(r".\x08", "", text)
        synopsis = plain[plain.index("SYNOPSIS"):plain.index("DESCRIPTION")]
        forms = synopsis[synopsis.index("quanvex forms"):synopsis.index("quanvex measure")]
        for option in ("--class", "--space-group", "--bfdh", "--centring", "--block", "-o", "--json"):
            self.assertIn(option, forms)


if __name__ == "__main__":
    sys.exit(unittest.main())
