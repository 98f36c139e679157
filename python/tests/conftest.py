"""Shared pieces of the module's tests: the program to compare with, and
small crystals written into each test's own folder."""
import os
import pathlib
import subprocess

import pytest

SOURCE = pathlib.Path(__file__).resolve().parents[2]
EXAMPLES = SOURCE / "examples"
PROGRAM = os.path.abspath(os.environ.get("QUANVEX_PROGRAM", str(SOURCE / "build" / "dev" / "shell" / "quanvex")))

CUBE = """5.64 5.64 5.64 90 90 90
6
  1   0   0  1.00  10
 -1   0   0  1.00  10
  0   1   0  1.00  10
  0  -1   0  1.00  10
  0   0   1  1.00  10
  0   0  -1  1.00  10
"""

# Two face lines that stand for the cube {100} and octahedron {111} in m-3m.
FORMS = """4.0 4.0 4.0 90 90 90
2
  1   0   0  1.00  10
  1   1   1  1.40  12
"""

# Five faces that leave the crystal open towards -z.
OPEN = """4.0 4.0 4.0 90 90 90
5
  1   0   0  1.00  10
 -1   0   0  1.00  10
  0   1   0  1.00  10
  0  -1   0  1.00  10
  0   0   1  1.00  10
"""

# A cell and a space-group name only, as a structure file may give them.
ROCK_SALT_CIF = """data_rocksalt
_cell_length_a 5.64
_cell_length_b 5.64
_cell_length_c 5.64
_cell_angle_alpha 90
_cell_angle_beta 90
_cell_angle_gamma 90
_symmetry_space_group_name_H-M 'F m -3 m'
_symmetry_Int_Tables_number 225
"""


def run_program(*args, cwd):
    """The program's standard output, failing the test when it fails."""
    done = subprocess.run([PROGRAM, *map(str, args)], cwd=cwd, capture_output=True, text=True)
    assert done.returncode == 0, done.stderr
    return done.stdout


@pytest.fixture
def folder(tmp_path):
    """A folder holding the small crystals above."""
    for name, text in {"cube.ind": CUBE, "forms.ind": FORMS, "open.ind": OPEN, "rocksalt.cif": ROCK_SALT_CIF}.items():
        (tmp_path / name).write_text(text)
    return tmp_path
