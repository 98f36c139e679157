"""Twin pictures and stereograms as people read them: the picture's outline a
closed curve in the PNG (read with PIL) and in the SVG (drawn by rsvg-convert),
and the stereogram's symmetry the operations every individual shares, held to
the group turned and intersected here with numpy."""
import subprocess

import numpy as np
import pytest
from PIL import Image
from scipy import ndimage

import quanvex
from conftest import run_program
from test_twins_and_nets import twins  # noqa: F401 (the fixture: an octahedron, a cube and quartz)

def outline_leaks(png):
    """Pixels well inside the twin's picture that a fill from the picture's
    border reaches without crossing the outline's ink: none when the outline
    is closed. Ink is a pixel at least about half covered by the dark lines
    (its brightest channel under 0.3; facets and paper are far brighter); the
    inside is where a pixel and its eight neighbours are one colour that is not
    the paper, which no line or edge of a facet touches."""
    rgba = np.asarray(Image.open(png).convert("RGBA")).astype(np.int64)
    alpha = rgba[..., 3:]
    rgb = (rgba[..., :3] * alpha + 255 * (255 - alpha) + 127) // 255   # over white paper
    ink = rgb.max(axis=2) < 0.3 * 255
    labels, count = ndimage.label(~ink)   # four neighbours
    border = np.zeros(count + 1, bool)
    border[np.concatenate([labels[0], labels[-1], labels[:, 0], labels[:, -1]])] = True
    border[0] = False
    outside = border[labels]
    colour = (rgb[..., 0] << 16) | (rgb[..., 1] << 8) | rgb[..., 2]
    uniform = ndimage.maximum_filter(colour, size=3, mode="constant", cval=-1) == ndimage.minimum_filter(
        colour, size=3, mode="constant", cval=-1)
    inside = uniform & (rgb.min(axis=2) < 0.95 * 255)
    assert inside.sum() > 0.1 * inside.size, "the twin covers a tenth of the picture at least"
    return np.argwhere(outside & inside)


# (file, the twin's options, Python's operations, composition)
SPINEL_CONTACT = ("oct.ind", ["--twin-plane", "1,1,1", "--composition", "1,1,1"], [("plane", (1, 1, 1))], (1, 1, 1))
SPINEL = ("oct.ind", ["--twin-plane", "1,1,1"], [("plane", (1, 1, 1))], None)
FLUORITE = ("cube.ind", ["--twin-axis", "1,1,1"], [("axis", (1, 1, 1))], None)
TRILLING = ("cube.ind", ["--twin-axis", "1,1,0:120", "--twin-axis", "1,1,0:120"], [("axis", (1, 1, 0), 120)] * 2, None)
DAUPHINE = ("QUARTZ.IND", ["--twin-axis", "0,0,1:180"], [("axis", (0, 0, 1), 180)], None)
# (the build command's view options, write()'s), each in a mode that fills the facets.
CLINOGRAPHIC = (["--clinographic", "--mode", "colours"], {"clinographic": True, "mode": "colours"})
SHADED = (["--mode", "shaded"], {"mode": "shaded"})
ALONG = (["--along", "1,1,0", "--mode", "colours"], {"along": (1, 1, 0), "mode": "colours"})
TURNED = (["--turn", "x:30,y:20", "--mode", "shaded", "--background", "none"],
          {"turn": "x:30,y:20", "mode": "shaded", "background": "none"})
FRONT = (["--front", "1,1,1", "--mode", "colours", "--labels"], {"front": (1, 1, 1), "mode": "colours", "labels": True})
# The spinel law's contact twin of an octahedron, clinographic, first: the
# picture that lost a stretch of its outline where a facet painted later
# covered it.
OUTLINE_CASES = [
    ("spinel-contact-clinographic", SPINEL_CONTACT, CLINOGRAPHIC),
    ("spinel-contact-turned", SPINEL_CONTACT, TURNED),
    ("spinel-shaded", SPINEL, SHADED),
    ("spinel-front-111", SPINEL, FRONT),
    ("fluorite-clinographic", FLUORITE, CLINOGRAPHIC),
    ("fluorite-along-110", FLUORITE, ALONG),
    ("trilling-turned", TRILLING, TURNED),
    ("dauphine-front-111", DAUPHINE, FRONT),
]


@pytest.mark.filterwarnings("ignore:.*not a twin law")
@pytest.mark.parametrize("name, twin_case, view_case", OUTLINE_CASES, ids=[c[0] for c in OUTLINE_CASES])
def test_the_outline_of_a_twins_picture_is_closed(twins, name, twin_case, view_case):
    file, command, operations, composition = twin_case
    view, keywords = view_case
    # The program's PNG, 1600 pixels wide (lines of 2 pixels).
    run_program("build", file, *command, *view, "--size", "1600", "--image", "twin.png", cwd=twins)
    leaks = outline_leaks(twins / "twin.png")
    assert len(leaks) == 0, "the fill from outside reaches the PNG's facets at (row, column) %s" % leaks[:3].tolist()
    # Python's SVG of the same twin, drawn by rsvg-convert at the same width.
    twin = quanvex.read(twins / file).twin(*operations, composition=composition)
    twin.write(twins / "twin.svg", **keywords)
    subprocess.run(["rsvg-convert", "-w", "1600", "-o", "svg.png", "twin.svg"], cwd=twins, check=True)
    leaks = outline_leaks(twins / "svg.png")
    assert len(leaks) == 0, "the fill from outside reaches the SVG's facets at (row, column) %s" % leaks[:3].tolist()


RUTILE = """4.594 4.594 2.959 90 90 90
8
  1  1  0  1.0  3
 -1  1  0  1.0  3
  1 -1  0  1.0  3
 -1 -1  0  1.0  3
  1  0  1  1.3  3
 -1  0  1  1.3  3
  0  1  1  1.3  3
  0 -1  1  1.3  3
"""


def signed_permutations(keep_z=False):
    """The holohedry of a cubic (48) or, keeping z, a tetragonal (16) cell on its own axes."""
    import itertools
    matrices = []
    for order in itertools.permutations(range(3)):
        if keep_z and order[2] != 2:
            continue
        for signs in itertools.product((1, -1), repeat=3):
            m = np.zeros((3, 3))
            for row, (column, sign) in enumerate(zip(order, signs)):
                m[row, column] = sign
            matrices.append(m)
    return matrices


def mirror(normal):
    n = np.asarray(normal, float) / np.linalg.norm(normal)
    return np.eye(3) - 2 * np.outer(n, n)


def turn(axis, degrees):
    u = np.asarray(axis, float) / np.linalg.norm(axis)
    k = np.array([[0, -u[2], u[1]], [u[2], 0, -u[0]], [-u[1], u[0], 0]])
    a = np.radians(degrees)
    return np.eye(3) + np.sin(a) * k + (1 - np.cos(a)) * k @ k


def member(m, group):
    return any(np.abs(m - g).max() < 1e-9 for g in group)


# (name, file, class, operations, composition, the individuals' turns worked out
# here, the order of the group they share)
SHARED = [
    ("spinel contact", "oct.ind", "m-3m", [("plane", (1, 1, 1))], (1, 1, 1), [mirror((1, 1, 1))], 12),
    ("fluorite", "cube.ind", "m-3m", [("axis", (1, 1, 1))], None, [turn((1, 1, 1), 180)], 12),
    ("trilling", "cube.ind", "m-3m", [("axis", (1, 1, 0), 120)] * 2, None,
     [turn((1, 1, 0), 120), turn((1, 1, 0), 240)], 4),
    # Rutile's elbow twin: the normal of (101) is (1/a, 0, 1/c) on the cell's right-angled axes.
    ("rutile elbow", "rutile.ind", "4/mmm", [("plane", (1, 0, 1))], None, [mirror((1 / 4.594, 0, 1 / 2.959))], 4),
]


@pytest.mark.filterwarnings("ignore:.*not a twin law")
@pytest.mark.parametrize("name, file, symbol, operations, composition, turns, order", SHARED, ids=[c[0] for c in SHARED])
def test_a_twins_symmetry_is_the_operations_every_individual_shares(twins, name, file, symbol, operations,
                                                                    composition, turns, order):
    (twins / "rutile.ind").write_text(RUTILE)
    group = signed_permutations(keep_z=symbol == "4/mmm")
    built = quanvex.read(twins / file, symmetry=symbol).twin(*operations, composition=composition).build()
    assert np.allclose(built["turns"][1:], turns)
    # The group turned into each individual's frame, intersected.
    shared = [g for g in group if all(member(t.T @ g @ t, group) for t in turns)]
    assert len(shared) == order
    assert len(built["symmetry"]) == order
    assert all(member(g, shared) for g in built["symmetry"])


def stereogram_pixels(png, normal, hemisphere_margin=0.08, samples=720):
    """The pixels of the PNG stereogram (standard frame: c at the centre, b to
    the right, a down) along the upper half of the great circle at right
    angles to normal, away from the primitive."""
    rgb = np.asarray(Image.open(png).convert("RGB"), dtype=float) / 255
    size = rgb.shape[0]
    n = np.asarray(normal, float) / np.linalg.norm(normal)
    e1 = np.cross(n, [1, 0, 0] if abs(n[0]) < 0.9 else [0, 1, 0])
    e1 /= np.linalg.norm(e1)
    e2 = np.cross(n, e1)
    picked = []
    for t in np.linspace(0, 2 * np.pi, samples, endpoint=False):
        p = np.cos(t) * e1 + np.sin(t) * e2
        if p[2] < hemisphere_margin:
            continue
        x, y = p[1] / (1 + p[2]), -p[0] / (1 + p[2])
        column, row = size / 2 + 0.4 * size * x, size / 2 - 0.4 * size * y
        r, c = int(row), int(column)
        picked.append(rgb[r - 1:r + 2, c - 1:c + 2].reshape(-1, 3))
    return picked


def test_the_spinel_twins_stereogram_draws_its_own_symmetry_and_its_twin_plane(twins):
    """The spinel law's twin of an m-3m octahedron keeps -3m about [111]: the
    three mirrors through [111] are drawn, the others of m-3m are not, and
    the twin plane (111) is a red dashed circle of its own."""
    twin = quanvex.read(twins / "oct.ind", symmetry="m-3m").twin(("plane", (1, 1, 1)), composition=(1, 1, 1))
    twin.write(twins / "poles.png", kind="stereogram", size=800)
    run_program("build", "oct.ind", "--class", "m-3m", "--twin-plane", "1,1,1", "--composition", "1,1,1",
                "--stereogram", "program.svg", cwd=twins)
    subprocess.run(["rsvg-convert", "-w", "800", "-o", "svg.png", "program.svg"], cwd=twins, check=True)
    shared = twin.build()["symmetry"]
    kept = [np.linalg.eigh(np.eye(3) - g)[1][:, -1] for g in shared
            if np.linalg.det(g) < 0 and np.isclose(np.trace(g), 1)]
    assert len(kept) == 3
    # m-3m's mirrors but (001), which is the primitive circle.
    lost = [n for n in ((1, 0, 0), (0, 1, 0), (1, -1, 0), (1, 0, -1), (0, 1, -1), (1, 1, 0), (1, 0, 1), (0, 1, 1))
            if not any(abs(abs(np.dot(n, k)) / np.linalg.norm(n) - 1) < 1e-9 for k in kept)]
    assert len(lost) == 5
    for png in ("poles.png", "svg.png"):
        def dark(normal):
            patches = stereogram_pixels(twins / png, normal)
            return np.mean([(patch.max(axis=1) < 0.35).any() for patch in patches])

        def red(normal):
            patches = stereogram_pixels(twins / png, normal)
            return np.mean([((patch[:, 0] > 0.6) & (patch[:, 1] < 0.35) & (patch[:, 2] < 0.35)).any()
                            for patch in patches])

        for normal in kept:
            assert dark(normal) > 0.9, (png, normal)
        for normal in lost:
            assert dark(normal) < 0.3, (png, normal)
        assert red((1, 1, 1)) > 0.5, png
        assert red((1, 1, -1)) < 0.05, png
