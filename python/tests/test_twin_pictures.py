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
