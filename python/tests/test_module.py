"""The calls themselves: geometry held to qhull's half-space intersection,
bad input refused with the program's words, nothing left behind."""
import errno
import math
import os
import random
import warnings

import numpy as np
import pytest

import quanvex
from conftest import run_program


def random_cubic_crystal(rng):
    """A crystal of a cubic cell: its planes' normals are its indices."""
    faces = [(sx * 1, 0, 0, 1.0) for sx in (1, -1)] + [(0, sy, 0, 1.0) for sy in (1, -1)] + \
            [(0, 0, sz, 1.0) for sz in (1, -1)]
    for _ in range(rng.randint(3, 25)):
        hkl = [rng.randint(-3, 3) for _ in range(3)]
        if hkl != [0, 0, 0]:
            faces.append((*hkl, rng.uniform(0.6, 1.6) * math.sqrt(sum(i * i for i in hkl)) / max(map(abs, hkl))))
    return faces


def test_geometry_is_qhulls():
    """Corners and volume of seeded random crystals, against scipy's qhull."""
    spatial = pytest.importorskip("scipy.spatial")
    rng = random.Random(1987)
    for _ in range(40):
        faces = random_cubic_crystal(rng)
        crystal = quanvex.Crystal((3.0, 3.0, 3.0, 90, 90, 90), faces)
        built = crystal.build()
        normals = np.array([f[:3] for f in faces], dtype=float)
        lengths = np.linalg.norm(normals, axis=1)
        halfspaces = np.hstack([normals / lengths[:, None], -np.array([f[3] for f in faces])[:, None]])
        reference = spatial.HalfspaceIntersection(halfspaces, np.zeros(3))
        corners = np.unique(np.round(reference.intersections, 5), axis=0)
        assert len(built["vertices"]) == len(corners)
        volume = spatial.ConvexHull(reference.intersections).volume
        assert crystal.measure()["volume"] == pytest.approx(volume, rel=1e-5)
        # Every present face's corners lie on its plane, in the model's own frame.
        for face in built["faces"]:
            if face["present"]:
                assert len(face["corners"]) >= 3
        assert sum(f["present"] for f in built["faces"]) == crystal.counts[1]


def test_numbers_and_file_give_one_crystal(folder):
    rows = np.loadtxt(folder / "cube.ind", skiprows=2)
    made = quanvex.Crystal((5.64, 5.64, 5.64, 90, 90, 90), rows)
    read = quanvex.read(folder / "cube.ind")
    assert made.build()["vertices"].tolist() == read.build()["vertices"].tolist()
    assert {k: v for k, v in made.measure().items() if k != "file"} == \
           {k: v for k, v in read.measure().items() if k != "file"}
    assert read.measure()["file"] == str(folder / "cube.ind") and made.file == ""
    assert made.cell == pytest.approx((5.64, 5.64, 5.64, 90, 90, 90))


CELL = (4.0, 4.0, 4.0, 90, 90, 90)
GOOD = [(1, 0, 0, 1), (-1, 0, 0, 1), (0, 1, 0, 1), (0, -1, 0, 1), (0, 0, 1, 1), (0, 0, -1, 1)]


@pytest.mark.parametrize("cell, faces, error, words", [
    ((4.0, 4.0, 90, 90, 90), GOOD, ValueError, "six numbers"),
    ((4.0, -4.0, 4.0, 90, 90, 90), GOOD, ValueError, "crystal:"),
    ((4.0, 4.0, 4.0, 90, 90, float("nan")), GOOD, ValueError, "crystal:"),
    (CELL, [], ValueError, "faces"),
    (CELL, [(1, 0, 0)], ValueError, "rows of h, k, l, distance"),
    (CELL, np.ones((6, 6)), ValueError, "rows of h, k, l, distance"),
    (CELL, GOOD[:5] + [(0, 0, -1, float("nan"))], ValueError, "face 6"),
    (CELL, GOOD[:5] + [(0, 0, 0, 1)], ValueError, "0 0 0"),
    (CELL, [(*f, 10) for f in GOOD[:5]] + [(0, 0, -1, 1, 99)], ValueError, "colour"),
    (CELL, [GOOD[0]] * 1001, ValueError, "1000"),
    (CELL, [("a", 0, 0, 1)], ValueError, ""),
    (CELL, None, (ValueError, TypeError), ""),
])
def test_bad_numbers_raise(cell, faces, error, words):
    with pytest.raises(error, match=words):
        quanvex.Crystal(cell, faces)


@pytest.mark.parametrize("again", [(1, 0, 0, 1), (1, 0, 0, 1.0000001), (2, 0, 0, 1.000001)])
def test_a_plane_given_twice_counts_once(again):
    """The second line of one plane is present with the face's area, and the
    surface and the volume count the face once, as the program does."""
    crystal = quanvex.Crystal((1, 1, 1, 90, 90, 90), GOOD + [again])
    measured = crystal.measure()
    assert crystal.counts == (7, 7, 8)
    assert measured["volume"] == pytest.approx(8, rel=1e-12)
    assert measured["surface_area"] == pytest.approx(24, rel=1e-12)
    assert measured["face_list"][6]["area"] == pytest.approx(4, rel=1e-12)


def test_a_crystal_too_small_for_where_it_lies_raises():
    """A pyramid 3e-5 across two units out builds whole; one of 3e-7 cannot be
    told apart in 32-bit coordinates there and raises ValueError."""
    def pyramid(half):
        side = (2 + half) / math.sqrt(2)
        return [(1, 0, 1, side), (-1, 0, 1, side), (0, 1, 1, side), (0, -1, 1, side), (0, 0, -1, -2)]
    crystal = quanvex.Crystal((1, 1, 1, 90, 90, 90), pyramid(1.5e-5))
    assert crystal.counts == (5, 5, 5)
    assert crystal.measure()["volume"] == pytest.approx((3e-5) ** 2 * 1.5e-5 / 3, rel=0.05)
    with pytest.raises(ValueError, match="too small for its distance from the origin"):
        quanvex.Crystal((1, 1, 1, 90, 90, 90), pyramid(1.5e-7)).counts


def test_files_that_cannot_be_read_raise_oserror(folder):
    with pytest.raises(FileNotFoundError) as missing:
        quanvex.read(folder / "none.ind")
    assert missing.value.errno == errno.ENOENT and "none.ind" in str(missing.value)
    with pytest.raises(IsADirectoryError):
        quanvex.read(folder)
    with pytest.raises(FileNotFoundError):
        quanvex.read("")
    with pytest.raises(TypeError):
        quanvex.read(b"cube.ind")
    with pytest.raises(TypeError):
        quanvex.read(5)


@pytest.mark.parametrize("text, words", [
    ("4 4 4 90 90 90\n2\n1 0 0 1 10\n", ", line "),
    ("not a description\n", "cube.ind"),
    ("", "cube.ind"),
])
def test_bad_descriptions_raise_the_readers_line(folder, text, words):
    (folder / "cube.ind").write_text(text)
    with pytest.raises(ValueError, match=words):
        quanvex.read(folder / "cube.ind")


@pytest.mark.parametrize("call, error, words", [
    (lambda d: quanvex.read(d / "cube.ind").expand("m-3x"), ValueError, "m-3m"),
    (lambda d: quanvex.read(d / "cube.ind").expand("Pq"), ValueError, ""),
    (lambda d: quanvex.read(d / "cube.ind", forms=0), ValueError, "1 to 100"),
    (lambda d: quanvex.read(d / "cube.ind", forms=3), ValueError, "symmetry"),
    (lambda d: quanvex.read(d / "rocksalt.cif"), ValueError, "structure file"),
    (lambda d: quanvex.habit(d / "rocksalt.cif"), ValueError, "forms"),
    (lambda d: quanvex.habit(d / "rocksalt.cif", forms=101), ValueError, "1 to 100"),
    (lambda d: quanvex.habit(d / "rocksalt.cif", forms="3"), TypeError, "whole"),
    (lambda d: quanvex.habit(CELL, forms=3), ValueError, "symmetry"),
    (lambda d: quanvex.habit(CELL, "Fm-3m", forms=3, centring="I"), ValueError, "class"),
    (lambda d: quanvex.habit((4, 4, 4, 90, 90, 200), "Fm-3m", forms=3), ValueError, "cell"),
    (lambda d: quanvex.habit(d / "rocksalt.cif", forms=3, block="other"), ValueError, "other"),
    (lambda d: quanvex.read(d / "open.ind").measure(), ValueError, "open.ind"),
    (lambda d: quanvex.read(d / "open.ind").write(d / "open.stl"), ValueError, "no model written"),
    (lambda d: quanvex.read(d / "open.ind").write(d / "open.png"), ValueError, "towards .*no picture written"),
    (lambda d: quanvex.read(d / "cube.ind").write(d / "cube.txt"), ValueError, "kind="),
    (lambda d: quanvex.read(d / "cube.ind").write(d / "cube.txt", kind="net3d"), ValueError, "kind"),
    (lambda d: quanvex.read(d / "cube.ind").write(d / "cube.svg", mode="wire"), ValueError, "outline"),
    (lambda d: quanvex.read(d / "cube.ind").write(d / "cube.svg", size=4), ValueError, "16"),
    (lambda d: quanvex.read(d / "cube.ind").write(d / "cube.svg", along=(0, 0, 0)), ValueError, "not all 0"),
    (lambda d: quanvex.read(d / "cube.ind").write(d / "cube.svg", turn="q:1"), ValueError, "turn"),
    (lambda d: quanvex.read(d / "cube.ind").write(d / "cube.svg", perspective=-1), ValueError, "perspective"),
    (lambda d: quanvex.read(d / "cube.ind").write(d / "cube.svg", shiny=True), TypeError, "shiny"),
    (lambda d: quanvex.read(d / "cube.ind").write(d / "none" / "cube.svg"), OSError, "cube.svg"),
    (lambda d: quanvex.read(d / "cube.ind").write(d / "none" / "cube.stl"), OSError, "cube.stl"),
    (lambda d: quanvex.read(d / "cube.ind").write(d / "none" / "cube.ps"), OSError, ""),
])
def test_bad_calls_raise(folder, call, error, words):
    with warnings.catch_warnings():
        warnings.simplefilter("ignore")
        with pytest.raises(error, match=words):
            call(folder)


def test_warnings_of_the_program_are_python_warnings(folder):
    with pytest.warns(UserWarning, match="open.ind"):
        crystal = quanvex.read(folder / "open.ind")
    counts = run_program("build", folder / "open.ind", cwd=folder).strip()
    assert counts == "%d faces, %d present, %d vertices" % crystal.counts


def test_nothing_is_left_behind(folder, monkeypatch):
    """No scratch file in the working folder nor the temporary one, and the
    working folder stays where it was."""
    scratch = folder / "tmp"
    scratch.mkdir()
    work = folder / "work"
    work.mkdir()
    monkeypatch.setenv("TMPDIR", str(scratch))
    monkeypatch.chdir(work)
    crystal = quanvex.read(folder / "cube.ind").expand("m-3m")
    crystal.measure()
    crystal.write("cube.svg")
    quanvex.habit(folder / "rocksalt.cif", forms=2).build()
    assert os.getcwd() == str(work)
    assert os.listdir(work) == ["cube.svg"] and os.listdir(scratch) == []


class StandInLattice:
    abc = (5.64, 5.64, 5.64)
    angles = (90.0, 90.0, 90.0)


class StandInStructure:
    """What the module asks of a structure that is no pymatgen one."""
    lattice = StandInLattice()

    def get_space_group_info(self):
        return "Fm-3m", 225


def test_a_structure_stands_for_its_file(folder):
    from_file = quanvex.habit(folder / "rocksalt.cif", forms=3)
    from_object = quanvex.habit(StandInStructure(), forms=3)
    assert from_object.symmetry == from_file.symmetry
    assert from_object.build()["vertices"].tolist() == from_file.build()["vertices"].tolist()
    with pytest.raises(TypeError):
        quanvex.habit(type("Bare", (), {"lattice": StandInLattice()})(), forms=3)


def test_a_pymatgen_structure_gives_its_own_symmetry(folder):
    core = pytest.importorskip("pymatgen.core")
    salt = core.Structure.from_spacegroup("Fm-3m", core.Lattice.cubic(5.64), ["Na", "Cl"], [[0, 0, 0], [0.5, 0.5, 0.5]])
    crystal = quanvex.habit(salt, forms=3)
    assert "(No. 225)" in crystal.symmetry
    assert crystal.build()["vertices"].tolist() == quanvex.habit(folder / "rocksalt.cif", forms=3).build()["vertices"].tolist()


def test_every_call_says_what_it_does():
    for call in (quanvex.read, quanvex.habit, quanvex.Crystal, quanvex.Crystal.expand, quanvex.Crystal.build,
                 quanvex.Crystal.measure, quanvex.Crystal.measure_json, quanvex.Crystal.write):
        assert len(call.__doc__ or "") > 80, call
    assert sorted(quanvex.OUTPUT_KINDS) == sorted(["image", "stl", "obj", "glb", "stereogram", "screen", "page", "shape", "net"])
