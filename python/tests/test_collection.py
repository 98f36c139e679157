"""The Dask example measures a folder on a cluster of two worker processes
and writes the program's own lines."""
import shutil
import sys

import pytest

from conftest import EXAMPLES, SOURCE, run_program

sys.path.insert(0, str(SOURCE / "python" / "examples"))


def test_collection_lines_are_the_programs(folder):
    distributed = pytest.importorskip("dask.distributed")
    import measure_collection

    data = folder / "data"
    data.mkdir()
    for name in ("QUARTZ.IND", "PYRITE.IND", "GYPSUM.IND"):
        shutil.copy(EXAMPLES / "SHAPE" / name, data / name)
    shutil.copy(folder / "cube.ind", data / "cube.ind")
    shutil.copy(folder / "open.ind", data / "open.ind")   # cannot be measured
    run_program("build", data / "QUARTZ.IND", "--shp", data / "quartz.shp", cwd=folder)
    with distributed.LocalCluster(n_workers=2, threads_per_worker=1, processes=True, dashboard_address=None,
                                  worker_dashboard_address=None) as cluster, distributed.Client(cluster) as client:
        problems = measure_collection.measure_collection(str(data), str(folder / "all.jsonl"), client, chunks=3)
    assert [p for p, _ in problems] == [str(data / "open.ind")]
    lines = (folder / "all.jsonl").read_text().splitlines()
    expected = [run_program("measure", "--json", path, cwd=folder).rstrip("\n")
                for path in measure_collection.sources_in(str(data)) if not path.endswith("open.ind")]
    assert lines == expected
