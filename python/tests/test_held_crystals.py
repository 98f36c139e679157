"""Crystals and twins held in Python pickle, cross to other processes as a
task's result and come back equal; a state that is no crystal's is refused."""
import pickle
import warnings

import numpy as np
import pytest

import quanvex
from conftest import EXAMPLES, run_program

CELL = (4.0, 4.0, 4.0, 90, 90, 90)


def made(folder, how):
    if how == "description":
        return quanvex.read(folder / "cube.ind")
    if how == "forms":
        return quanvex.read(folder / "forms.ind", symmetry="m-3m")
    if how == "expanded":
        return quanvex.read(EXAMPLES / "SHAPE" / "QUARTZ.IND").expand("32")
    if how == "structure":
        return quanvex.habit(folder / "rocksalt.cif", forms=3)
    if how == "shape file":
        run_program("build", folder / "cube.ind", "--shp", folder / "cube.shp", cwd=folder)
        return quanvex.read(folder / "cube.shp")
    return quanvex.Crystal(CELL, [(1, 0, 0, 1.0, 10), (-1, 0, 0, 1.0, 10), (0, 1, 0, 1.0, 10), (0, -1, 0, 1.0, 10),
                                  (0, 0, 1, 1.0, 10), (0, 0, -1, 1.0, 10), (1, 1, 1, 1.5, 12)])


HOW = ["description", "forms", "expanded", "structure", "shape file", "numbers"]


def assert_same(ours, back):
    assert back.measure_json() == ours.measure_json()
    assert (back.file, back.cell, back.symmetry, back.notes, back.counts) == \
        (ours.file, ours.cell, ours.symmetry, ours.notes, ours.counts)
    built, again = ours.build(), back.build()
    assert np.array_equal(built["vertices"], again["vertices"])
    assert built["faces"] == again["faces"]


@pytest.mark.parametrize("how", HOW)
def test_a_pickled_crystal_comes_back_equal(folder, how):
    ours = made(folder, how)
    back = pickle.loads(pickle.dumps(ours))
    assert_same(ours, back)
    # Its outputs are the same files: the shape file's first lines and the
    # stereogram's symmetry elements depend on what was kept.
    for name, options in (("a.shp", {}), ("a.svg", {"kind": "stereogram", "forms": True}), ("a.stl", {})):
        ours.write(folder / ("ours-" + name), **options)
        back.write(folder / ("back-" + name), **options)
        assert (folder / ("ours-" + name)).read_bytes() == (folder / ("back-" + name)).read_bytes(), name


@pytest.mark.parametrize("source, operations, composition", [
    ("FLUORITE.IND", [("axis", (1, 1, 1))], None),                        # a penetration twin
    ("forms.ind", [("plane", (1, 1, 1))], ((1, 1, 1), 0.25)),            # a contact twin
    ("forms.ind", [("plane", (1, 1, 1)), ("plane", (1, -1, 1))], None),   # one individual after another
])
def test_a_pickled_twin_comes_back_equal(folder, source, operations, composition):
    path = EXAMPLES / "SHAPE" / source if source.isupper() else folder / source
    crystal = quanvex.read(path, symmetry="m-3m") if source == "forms.ind" else quanvex.read(path)
    with warnings.catch_warnings():
        warnings.simplefilter("ignore")   # a law the lattice does not allow is only a warning
        twin = crystal.twin(*operations, composition=composition)
    back = pickle.loads(pickle.dumps(twin))
    assert back.measure_json() == twin.measure_json()
    assert back.counts == twin.counts
    assert_same(twin.crystal, back.crystal)


@pytest.mark.parametrize("spoil", [
    lambda state: state[:-1],                       # cut short
    lambda state: state + b"\0",                    # more than a crystal
    lambda state: b"X" + state[1:],                 # another tag
    lambda state: state[:19] + b"\x09" + state[20:],  # a version this program does not read
    lambda state: b"",
])
def test_a_state_that_is_no_crystals_is_refused(folder, spoil):
    state = made(folder, "forms").__getstate__()
    crystal = quanvex.Crystal.__new__(quanvex.Crystal)
    with pytest.raises(ValueError, match="no crystal's state"):
        crystal.__setstate__(spoil(state))


def test_a_crystal_is_a_dask_task_result(folder):
    distributed = pytest.importorskip("dask.distributed")
    with distributed.LocalCluster(n_workers=2, threads_per_worker=1, processes=True, dashboard_address=None,
                                  worker_dashboard_address=None) as cluster, distributed.Client(cluster) as client:
        paths = [str(folder / "cube.ind"), str(EXAMPLES / "SHAPE" / "QUARTZ.IND")]
        # The module's own functions are the workers' too: a task names them.
        crystals = client.gather(client.map(lambda path: quanvex.read(path), paths))
        measured = client.gather(client.map(lambda crystal: crystal.measure_json(), crystals))
    assert measured == [quanvex.read(path).measure_json() for path in paths]
