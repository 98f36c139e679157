"""Where write() puts an output: under its name with the letters as given,
and never over the file the crystal was read from or the settings it used,
however the name reaches it (a link, a hard link, a linked folder)."""
import os

import pytest

import quanvex

# Every kind, by a name ending that asks for it or by kind=.
KINDS = [
    ("svg", None), ("pdf", None), ("png", None), ("stl", None), ("obj", None), ("glb", None),
    ("ps", None), ("shp", None), ("svg", "stereogram"), ("png", "screen"), ("pdf", "net"),
]
IDS = [kind or ending for ending, kind in KINDS]


def _listing(folder):
    return sorted(str(p.relative_to(folder)) for p in folder.rglob("*"))


def _reach(folder, how, ending):
    """A name of another ending that reaches cube.ind."""
    if how == "link":
        os.symlink("cube.ind", folder / f"link.{ending}")
        return folder / f"link.{ending}"
    if how == "hard link":
        os.link(folder / "cube.ind", folder / f"hard.{ending}")
        return folder / f"hard.{ending}"
    os.symlink(".", folder / "here")
    os.symlink("cube.ind", folder / f"link.{ending}")
    return folder / "here" / f"link.{ending}"


@pytest.mark.parametrize("how", ["link", "hard link", "linked folder"])
@pytest.mark.parametrize("ending,kind", KINDS, ids=IDS)
def test_an_output_that_is_the_crystals_file_is_refused(folder, ending, kind, how):
    crystal = quanvex.read(folder / "cube.ind")
    held = [crystal]
    if kind in (None, "stereogram") and ending not in ("ps", "shp"):
        held.append(crystal.twin(("plane", (1, 1, 1))))
    text = (folder / "cube.ind").read_bytes()
    name = _reach(folder, how, ending)
    before = _listing(folder)
    for each in held:
        with pytest.raises(ValueError) as refused:
            each.write(name, kind=kind)
        assert name.name in str(refused.value) and "cube.ind" in str(refused.value)
        assert (folder / "cube.ind").read_bytes() == text
        assert _listing(folder) == before


@pytest.mark.filterwarnings("ignore:.*quanvex.cfg")
def test_the_crystals_own_name_and_the_settings_file_are_refused(folder):
    crystal = quanvex.read(folder / "cube.ind")
    (folder / "quanvex.cfg").write_text("")
    before = {p.name: p.read_bytes() for p in folder.iterdir()}
    for name, kind, settings in [(folder / "cube.ind", "stl", None),
                                 (folder / "cube.ind", "shape", None),
                                 (folder / "quanvex.cfg", "page", folder / "quanvex.cfg")]:
        with pytest.raises(ValueError, match=name.name):
            crystal.write(name, kind=kind, settings=settings)
    assert {p.name: p.read_bytes() for p in folder.iterdir()} == before


@pytest.mark.parametrize("ending,kind", KINDS, ids=IDS)
def test_the_name_is_taken_with_its_letters_as_given(folder, ending, kind):
    (folder / f"out.{ending}").write_text("ORIGINAL")
    quanvex.read(folder / "cube.ind").write(folder / f"OUT.{ending}", kind=kind)
    assert (folder / f"out.{ending}").read_text() == "ORIGINAL"
    assert (folder / f"OUT.{ending}").stat().st_size > 100
