"""The module gives what the program gives: measures as `quanvex measure
--json` prints them and files byte for byte as `quanvex build` writes them."""
import contextlib
import json
import re
import shutil
import warnings

import pytest

import quanvex
from conftest import EXAMPLES, run_program

# (how Python makes the crystal, the program's source and options)
SOURCES = [
    (lambda d: quanvex.read(d / "QUARTZ.IND"), "QUARTZ.IND", []),
    (lambda d: quanvex.read(d / "CALCITE.IND"), "CALCITE.IND", []),
    (lambda d: quanvex.read(d / "forms.ind").expand("m-3m"), "forms.ind", ["--class", "m-3m"]),
    (lambda d: quanvex.read(d / "forms.ind", symmetry="Fm-3m"), "forms.ind", ["--space-group", "Fm-3m"]),
    (lambda d: quanvex.habit(d / "urea.cif", forms=5), "urea.cif", ["--bfdh", "5"]),
    (lambda d: quanvex.habit(d / "rocksalt.cif", forms=3), "rocksalt.cif", ["--bfdh", "3"]),
    (lambda d: quanvex.read(d / "GARNET.IND", forms=2, symmetry="Ia-3d"), "GARNET.IND",
     ["--space-group", "Ia-3d", "--bfdh", "2"]),
]


@pytest.fixture
def sources(folder):
    for name in ("QUARTZ.IND", "CALCITE.IND", "GARNET.IND"):
        shutil.copy(EXAMPLES / "SHAPE" / name, folder / name)
    shutil.copy(EXAMPLES / "urea.cif", folder / "urea.cif")
    return folder


@pytest.mark.parametrize("make, name, options", SOURCES, ids=[s[1] + " " + " ".join(s[2]) for s in SOURCES])
def test_measures_are_the_programs(sources, make, name, options):
    with _quiet():
        crystal = make(sources)
    line = run_program("measure", "--json", sources / name, *options, cwd=sources).rstrip("\n")
    assert crystal.measure_json() == line
    assert crystal.measure() == json.loads(line)
    faces, present, vertices = crystal.counts
    counts = run_program("build", sources / name, *options, cwd=sources).strip()
    assert counts == f"{faces} faces, {present} present, {vertices} vertices"


@contextlib.contextmanager
def _quiet():
    """The program's warnings, told on its standard error, are not what is compared."""
    with warnings.catch_warnings():
        warnings.simplefilter("ignore")
        yield


# (file name, write() options, the build command's options for the same output)
OUTPUTS = [
    ("picture.svg", {"labels": True, "turn": "y:30,x:10"}, ["--image", "{}", "--labels", "--turn", "y:30,x:10"]),
    ("picture.png", {"mode": "shaded", "size": 200, "background": "black"},
     ["--image", "{}", "--mode", "shaded", "--size", "200", "--background", "black"]),
    ("picture.pdf", {"along": (1, 0, 0), "scale_bar": True}, ["--image", "{}", "--along", "1,0,0", "--scale-bar"]),
    ("model.stl", {"model_size": 20.5}, ["--stl", "{}", "--model-size", "20.5"]),
    ("model.obj", {}, ["--obj", "{}"]),
    ("model.glb", {}, ["--glb", "{}"]),
    ("poles.svg", {"kind": "stereogram", "forms": True, "net": 10, "projection": "equal-area"},
     ["--stereogram", "{}", "--forms", "--net", "10", "--projection", "equal-area"]),
    ("screen.png", {"kind": "screen", "front": (1, 1, 1), "labels": True}, ["--png", "{}", "--front", "1,1,1", "--labels"]),
    ("crystal.shp", {}, ["--shp", "{}"]),
]


@pytest.mark.parametrize("make, name, options", [SOURCES[0], SOURCES[2], SOURCES[4]], ids=["quartz", "forms", "urea"])
@pytest.mark.parametrize("output, keywords, command", OUTPUTS, ids=[o[0] for o in OUTPUTS])
def test_files_are_the_programs(sources, make, name, options, output, keywords, command):
    with _quiet():
        crystal = make(sources)
    ours, theirs = sources / "ours", sources / "theirs"
    ours.mkdir()
    theirs.mkdir()
    crystal.write(ours / output, **keywords)
    run_program("build", sources / name, *options, *[c.format(theirs / output) for c in command], cwd=theirs)
    written = sorted(p.name for p in theirs.iterdir())
    assert sorted(p.name for p in ours.iterdir()) == written
    for file in written:
        assert undated((ours / file).read_bytes()) == undated((theirs / file).read_bytes()), file


def undated(data):
    """A PDF names the second it was made (cairo's /CreationDate); the rest is compared."""
    return re.sub(rb"/CreationDate \(D:[0-9]{14}Z?\)", b"/CreationDate ()", data)


def test_page_is_the_programs_but_for_its_date(sources):
    """A page carries the minute it was made in its head and foot; the rest is the program's."""
    crystal = quanvex.read(sources / "QUARTZ.IND")
    crystal.write(sources / "ours.ps", colour=True, title="Quartz")
    run_program("build", sources / "QUARTZ.IND", "--ps", sources / "theirs.ps", "--colour", "--title", "Quartz",
                cwd=sources)
    ours = (sources / "ours.ps").read_bytes().split(b"\r\n")
    theirs = (sources / "theirs.ps").read_bytes().split(b"\r\n")
    assert len(ours) == len(theirs)
    differing = [i for i, (a, b) in enumerate(zip(ours, theirs)) if a != b]
    # Only lines that hold a time of day may differ (when a minute turns between the two).
    assert all(b":" in theirs[i] for i in differing), [theirs[i] for i in differing]


def test_shape_file_is_read_back_as_the_program_reads_it(sources):
    run_program("build", sources / "QUARTZ.IND", "--shp", sources / "quartz.shp", cwd=sources)
    crystal = quanvex.read(sources / "quartz.shp")
    assert crystal.measure_json() == run_program("measure", "--json", sources / "quartz.shp", cwd=sources).rstrip("\n")
    crystal.write(sources / "again.stl")
    run_program("build", sources / "quartz.shp", "--stl", sources / "theirs.stl", cwd=sources)
    assert (sources / "again.stl").read_bytes() == (sources / "theirs.stl").read_bytes()


def test_settings_file_is_applied_as_the_program_applies_its_own(sources):
    lines = (EXAMPLES / "quanvex.cfg").read_bytes().split(b"\r\n")
    lines[0] = re.sub(rb"(:\s*)0", rb"\g<1>1", lines[0], count=1)   # a blue paper
    (sources / "quanvex.cfg").write_bytes(b"\r\n".join(lines))
    crystal = quanvex.read(sources / "QUARTZ.IND")
    crystal.write(sources / "ours.png", kind="screen", settings=sources / "quanvex.cfg")
    run_program("build", sources / "QUARTZ.IND", "--png", "theirs.png", cwd=sources)
    assert (sources / "ours.png").read_bytes() == (sources / "theirs.png").read_bytes()
