"""Twins and paper nets from Python are the program's: measures as
`quanvex measure --twin-... --json` prints them, files byte for byte as
`quanvex build` writes them, the joined solid closed, and bad twin laws
refused with the program's line."""
import shutil
import struct
import warnings
from collections import Counter

import numpy as np
import pytest

import quanvex
from conftest import EXAMPLES, run_program
from test_agreement import undated

OCTAHEDRON = """8.08 8.08 8.08 90 90 90
8
  1  1  1  1.0  3
  1  1 -1  1.0  3
  1 -1  1  1.0  3
  1 -1 -1  1.0  3
 -1  1  1  1.0  3
 -1  1 -1  1.0  3
 -1 -1  1  1.0  3
 -1 -1 -1  1.0  3
"""

# A monoclinic crystal, on which a mirror and a half turn give other twins in the other order.
MONOCLINIC = """5 6 7 90 100 90
6
  1  0  0  1.0  1
 -1  0  0  1.0  1
  0  1  0  1.3  2
  0 -1  0  1.3  2
  1  1  1  1.5  3
 -1 -1 -1  1.5  3
"""


@pytest.fixture
def twins(folder):
    (folder / "oct.ind").write_text(OCTAHEDRON)
    (folder / "mono.ind").write_text(MONOCLINIC)
    shutil.copy(EXAMPLES / "SHAPE" / "QUARTZ.IND", folder / "QUARTZ.IND")
    return folder


# (name, file, Python's operations, composition, the command's options)
TWINS = [
    ("spinel contact", "oct.ind", [("plane", (1, 1, 1))], (1, 1, 1), ["--twin-plane", "1,1,1", "--composition", "1,1,1"]),
    ("contact off the centre", "oct.ind", [("axis", "1,1,1")], ((1, 1, 1), 0.25),
     ["--twin-axis", "1,1,1", "--composition", "1,1,1:0.25"]),
    ("fluorite penetration", "cube.ind", [("axis", (1, 1, 1))], None, ["--twin-axis", "1,1,1"]),
    ("trilling", "cube.ind", [("axis", (1, 1, 0), 120)] * 2, None, ["--twin-axis", "1,1,0:120", "--twin-axis", "1,1,0:120"]),
    # The order is the command line's: each operation acts on the individual the one before made.
    ("plane then axis", "mono.ind", [("plane", (0, 0, 1)), ("axis", (1, 1, 0))], None,
     ["--twin-plane", "0,0,1", "--twin-axis", "1,1,0"]),
    ("axis then plane", "mono.ind", [("axis", (1, 1, 0)), ("plane", (0, 0, 1))], None,
     ["--twin-axis", "1,1,0", "--twin-plane", "0,0,1"]),
    ("quartz", "QUARTZ.IND", [("axis", (0, 0, 1), 180.0)], None, ["--twin-axis", "0,0,1:180"]),
]


def _twin(folder, file, operations, composition):
    return quanvex.read(folder / file).twin(*operations, composition=composition)


# A turn of 120 degrees about [110] is no law of a cubic lattice: the trilling is built with a warning.
@pytest.mark.filterwarnings("ignore:.*not a twin law")
@pytest.mark.parametrize("name, file, operations, composition, command", TWINS, ids=[t[0] for t in TWINS])
def test_twin_measures_and_counts_are_the_programs(twins, name, file, operations, composition, command):
    twin = _twin(twins, file, operations, composition)
    line = run_program("measure", twins / file, "--json", *command, cwd=twins).rstrip("\n")
    assert twin.measure_json() == line
    assert twin.measure()["twin"]["volume"] == pytest.approx(float(line.split('"volume":')[1].split(",")[0]))
    printed = run_program("build", twins / file, *command, cwd=twins).splitlines()[-1]
    assert printed == "twin of %d individuals: %d facets, %d corners" % twin.counts


def test_the_order_of_operations_counts(twins):
    """The second individual is the first operation's image: the mirror's in one order, the turn's in the other."""
    one, other = (_twin(twins, t[1], t[2], t[3]) for t in TWINS[4:6])
    assert [o["element"] for o in one.measure()["twin"]["operations"]] == ["mirror", "axis"]
    assert [o["element"] for o in other.measure()["twin"]["operations"]] == ["axis", "mirror"]
    assert np.linalg.det(one.build()["turns"][1]) == pytest.approx(-1)
    assert np.linalg.det(other.build()["turns"][1]) == pytest.approx(1)


@pytest.mark.filterwarnings("ignore:.*not a twin law")
@pytest.mark.parametrize("name, file, operations, composition, command", TWINS[:4], ids=[t[0] for t in TWINS[:4]])
def test_the_joined_solid_is_closed_and_holds_the_measured_volume(twins, name, file, operations, composition, command):
    twin = _twin(twins, file, operations, composition)
    built = twin.build()
    vertices, facets = built["vertices"], built["facets"]
    # Every edge is the edge of exactly two facets, once each way round.
    edges = Counter()
    for facet in facets:
        ring = facet["corners"]
        edges.update((a, b) for a, b in zip(ring, ring[1:] + ring[:1]))
    assert all(count == 1 and edges[(b, a)] == 1 for (a, b), count in edges.items())
    # Each facet lies in its plane, its normal outward; the volume by the divergence theorem.
    volume = 0.0
    for facet in facets:
        corners = vertices[facet["corners"]]
        normal = np.array(facet["normal"])
        offsets = corners @ normal
        assert np.ptp(offsets) < 1e-9 * max(1.0, abs(offsets).max())
        area = 0.5 * np.cross(corners - corners[0], np.roll(corners, -1, axis=0) - corners[0]).sum(axis=0) @ normal
        assert area > 0
        volume += offsets[0] * area / 3
    measured = twin.measure()["twin"]
    assert volume == pytest.approx(measured["volume"], rel=1e-9)
    assert len(built["turns"]) == measured["individuals"] == twin.counts[0]
    assert np.allclose(built["turns"][0], np.eye(3))
    assert {f["individual"] for f in facets} == set(range(measured["individuals"]))
    for turn in built["turns"]:
        assert np.allclose(turn @ turn.T, np.eye(3))


def test_a_contact_twin_through_the_centre_keeps_the_crystals_volume(twins):
    """Each half of a contact twin through the centre is half the crystal."""
    crystal = quanvex.read(twins / "oct.ind")
    twin = crystal.twin(("plane", (1, 1, 1)), composition=(1, 1, 1))
    assert twin.measure()["twin"]["volume"] == pytest.approx(crystal.measure()["volume"], rel=1e-9)
    composition = [f for f in twin.build()["facets"] if f["face"] == 0]
    assert composition == [] or all(f["hkl"] == (1, 1, 1) for f in composition)


# (file name, write() options, the build command's options for the same output)
TWIN_OUTPUTS = [
    ("twin.svg", {"labels": True, "turn": "y:30,x:10"}, ["--image", "{}", "--labels", "--turn", "y:30,x:10"]),
    ("twin.png", {"mode": "colours", "size": 160, "background": "none"},
     ["--image", "{}", "--mode", "colours", "--size", "160", "--background", "none"]),
    ("twin.pdf", {"clinographic": True}, ["--image", "{}", "--clinographic"]),
    ("twin.stl", {"model_size": 30}, ["--stl", "{}", "--model-size", "30"]),
    ("twin.obj", {}, ["--obj", "{}"]),
    ("twin.glb", {}, ["--glb", "{}"]),
    ("poles.svg", {"kind": "stereogram", "forms": True, "along": (1, 1, 0)},
     ["--stereogram", "{}", "--forms", "--along", "1,1,0"]),
]


@pytest.mark.parametrize("output, keywords, command", TWIN_OUTPUTS, ids=[o[0] for o in TWIN_OUTPUTS])
def test_twin_files_are_the_programs(twins, output, keywords, command):
    ours, theirs = twins / "ours", twins / "theirs"
    ours.mkdir()
    theirs.mkdir()
    crystal = quanvex.read(twins / "oct.ind", symmetry="m-3m")
    crystal.twin(("plane", (1, 1, 1)), composition=(1, 1, 1)).write(ours / output, **keywords)
    run_program("build", twins / "oct.ind", "--class", "m-3m", "--twin-plane", "1,1,1", "--composition", "1,1,1",
                *[c.format(theirs / output) for c in command], cwd=theirs)
    written = sorted(p.name for p in theirs.iterdir())
    assert sorted(p.name for p in ours.iterdir()) == written
    for file in written:
        assert undated((ours / file).read_bytes()) == undated((theirs / file).read_bytes()), file


@pytest.mark.parametrize("operations, composition, error, words", [
    ([("plane", (0, 0, 0))], None, ValueError, r"cube\.ind: the twin plane \(0 0 0\) is no plane"),
    ([("axis", (1, 1, 1))], ((1, 1, 1), 9), ValueError, r"the composition plane \(1 1 1\) at 9 misses the crystal"),
    ([("plane", (1, 0, 0))], None, ValueError, r"no twin: the mirror across \(1 0 0\) maps the crystal onto itself"),
    ([("axis", (1, 1, 1), 400)], None, ValueError, "the angle must be a number of degrees above 0 and below 360"),
    ([("axis", (1, 1, 1), 0)], None, ValueError, "above 0 and below 360; found 0"),
    ([("plane", (1.5, 1, 1))], None, ValueError, "three whole numbers"),
    ([("axis", "1,1")], None, ValueError, "three whole numbers and an angle"),
    ([], (1, 1, 1), ValueError, "composition goes with a twin plane or a twin axis"),
    ([], None, ValueError, "a twin needs a twin plane or a twin axis"),
    ([("axis", (1, 1, 1))] * 2, (1, 1, 1), ValueError, "a contact twin takes one"),
    ([("plane", (1, 1, 1), 90)], None, ValueError, "takes no angle"),
    ([("mirror", (1, 1, 1))], None, ValueError, "plane, axis"),
    ([("plane", (1, 1))], None, ValueError, "three numbers"),
    (["plane 1,1,1"], None, TypeError, "twin operation"),
    ([("axis", (1, "x", 1))], None, (TypeError, ValueError), ""),
])
def test_bad_twins_raise_the_programs_line(folder, operations, composition, error, words):
    with pytest.raises(error, match=words):
        quanvex.read(folder / "cube.ind").twin(*operations, composition=composition)


def test_a_law_the_lattice_does_not_allow_is_a_warning(folder):
    with pytest.warns(UserWarning, match=r"cube\.ind: the turn of 45 degrees about \[0 0 1\] is not a twin law"):
        twin = quanvex.read(folder / "cube.ind").twin(("axis", (0, 0, 1), 45))
    assert twin.counts[0] == 2


@pytest.mark.parametrize("output, keywords, error, words", [
    ("twin.ps", {}, ValueError, "not \"page\""),
    ("twin.svg", {"kind": "net"}, ValueError, "not \"net\""),
    ("twin.svg", {"perspective": 3}, ValueError, "perspective and stereo"),
    ("twin.txt", {}, ValueError, "stereogram"),
    ("none/twin.stl", {}, OSError, "twin.stl"),
])
def test_bad_twin_outputs_raise(folder, output, keywords, error, words):
    twin = quanvex.read(folder / "cube.ind").twin(("axis", (1, 1, 1)))
    with pytest.raises(error, match=words):
        twin.write(folder / output, **keywords)
    assert not (folder / output).exists()


# (file name, write() options, the build command's options for the same net)
NETS = [
    ("net.svg", {}, []),
    ("net.pdf", {"paper": "Letter", "plain": True}, ["--paper", "letter", "--plain"]),
    ("net.svg", {"paper": "a3", "model_size": 60}, ["--paper", "a3", "--model-size", "60"]),
]


@pytest.mark.parametrize("file", ["QUARTZ.IND", "cube.ind"])
@pytest.mark.parametrize("output, keywords, command", NETS, ids=["svg", "pdf-letter-plain", "svg-a3-60mm"])
def test_nets_are_the_programs(twins, file, output, keywords, command):
    quanvex.read(twins / file).write(twins / ("ours-" + output), kind="net", **keywords)
    run_program("build", twins / file, "--net", twins / ("theirs-" + output), *command, cwd=twins)
    assert undated((twins / ("ours-" + output)).read_bytes()) == undated((twins / ("theirs-" + output)).read_bytes())


def test_a_net_of_numbers_is_titled_crystal(folder):
    rows = np.loadtxt(folder / "cube.ind", skiprows=2)
    quanvex.Crystal((5.64, 5.64, 5.64, 90, 90, 90), rows).write(folder / "net.svg", kind="net")
    assert b"crystal" in (folder / "net.svg").read_bytes()


@pytest.mark.parametrize("file, output, keywords, error, words", [
    ("cube.ind", "net.png", {}, ValueError, "must end in .pdf or .svg"),
    ("cube.ind", "net.svg", {"paper": "a5"}, ValueError, "a4, letter, a3"),
    ("cube.ind", "net.svg", {"model_size": 2000}, OSError, "net.svg: .*larger than"),
    ("cube.ind", "net.svg", {"model_size": -1}, ValueError, "above 0"),
    ("open.ind", "net.svg", {}, ValueError, "no net written"),
    ("cube.ind", "none/net.svg", {}, OSError, "net.svg"),
])
def test_bad_nets_raise(folder, file, output, keywords, error, words):
    with warnings.catch_warnings():
        warnings.simplefilter("ignore")
        crystal = quanvex.read(folder / file)
    with pytest.raises(error, match=words):
        crystal.write(folder / output, kind="net", **keywords)
    assert not (folder / output).exists()


# An albite-like triclinic crystal: its corners farthest apart lie along none of the model's axes.
ALBITE_LIKE = ((8.1, 12.8, 7.2, 94.3, 116.6, 87.7),
               [(0, 1, 0, 0.6, 1), (0, -1, 0, 0.6, 1), (0, 0, 1, 0.9, 2), (0, 0, -1, 0.9, 2), (1, 1, 0, 1.0, 3),
                (-1, -1, 0, 1.0, 3), (1, -1, 0, 1.0, 4), (-1, 1, 0, 1.0, 4), (-1, 0, 1, 1.0, 5), (1, 0, -1, 1.0, 5)])


def stl_corners(path):
    """The corners of a binary STL's triangles, each once."""
    data = path.read_bytes()
    (count,) = struct.unpack_from("<I", data, 80)
    corners = [struct.unpack_from("<9f", data, 84 + 50 * t + 12) for t in range(count)]
    return np.unique(np.asarray(corners).reshape(-1, 3), axis=0)


def test_model_size_is_the_largest_distance_between_two_corners(folder):
    crystal = quanvex.Crystal(*ALBITE_LIKE)
    # The albite law: a mirror across (010), joined on it.
    twin = crystal.twin(("plane", (0, 1, 0)), composition=(0, 1, 0))
    for written, name in ((crystal, "crystal.stl"), (twin, "twin.stl")):
        written.write(folder / name, model_size=60)
        corners = stl_corners(folder / name)
        apart = np.linalg.norm(corners[:, None, :] - corners[None, :, :], axis=-1)
        assert apart.max() == pytest.approx(60, rel=1e-5), name
        assert (corners.max(axis=0) - corners.min(axis=0)).max() < 59, name


def test_twin_calls_say_what_they_do():
    for call in (quanvex.Crystal.twin, quanvex.Twin.build, quanvex.Twin.measure, quanvex.Twin.measure_json,
                 quanvex.Twin.write):
        assert len(call.__doc__ or "") > 80, call
    assert sorted(quanvex.TWIN_OUTPUT_KINDS) == sorted(["image", "stl", "obj", "glb", "stereogram"])
