#!/usr/bin/python3
"""A collection measured three ways: a plain loop in one process, the Dask
example (python/examples/measure_collection.py) on a local cluster of two
worker processes, and a plain loop with MALLOC_TRIM_THRESHOLD_ set as Dask's
workers set it. Every way must give the same lines.

    PYTHONPATH=build/dev/shell bench/collection_bench.py [COUNT]
"""
import os
import random
import subprocess
import sys
import tempfile
import time
import warnings

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "python", "examples"))
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import measure_collection  # noqa: E402
from python_bench import random_crystal  # noqa: E402
import quanvex  # noqa: E402


def write_collection(folder, count):
    rng = random.Random(11)
    for n in range(count):
        rows = random_crystal(rng)
        with open(os.path.join(folder, "c%05d.ind" % n), "w") as out:
            out.write("4.0 4.0 4.0 90 90 90\n%d\n" % len(rows))
            out.writelines("%d %d %d %.6f 10\n" % row for row in rows)


def plain_loop(folder, output):
    with open(output, "w") as out:
        for path in measure_collection.sources_in(folder):
            out.write(quanvex.read(path).measure_json() + "\n")


def main():
    count = int(sys.argv[1]) if len(sys.argv) > 1 else 4000
    warnings.simplefilter("ignore")
    from dask.distributed import Client, LocalCluster
    with tempfile.TemporaryDirectory() as folder:
        data = os.path.join(folder, "data")
        os.mkdir(data)
        write_collection(data, count)

        start = time.perf_counter()
        plain_loop(data, os.path.join(folder, "plain.jsonl"))
        plain = time.perf_counter() - start

        with LocalCluster(n_workers=2, threads_per_worker=1, processes=True, dashboard_address=None,
                          worker_dashboard_address=None) as cluster, Client(cluster) as client:
            client.run(lambda: __import__("quanvex"))   # the workers are ready and have the module
            start = time.perf_counter()
            measure_collection.measure_collection(data, os.path.join(folder, "dask.jsonl"), client)
            dask = time.perf_counter() - start

        environment = dict(os.environ, MALLOC_TRIM_THRESHOLD_="65536")
        start = time.perf_counter()
        subprocess.run([sys.executable, __file__, "--loop", data, os.path.join(folder, "trimmed.jsonl")],
                       env=environment, check=True)
        trimmed = time.perf_counter() - start

        lines = [open(os.path.join(folder, name)).read() for name in ("plain.jsonl", "dask.jsonl", "trimmed.jsonl")]
        if not lines[0] == lines[1] == lines[2]:
            sys.exit("the three ways gave different lines")
    print("%d files of 26 faces" % count)
    print("plain loop, one process:                 %6.2f s" % plain)
    print("Dask LocalCluster, 2 worker processes:   %6.2f s  (%.2fx the plain loop)" % (dask, plain / dask))
    print("plain loop, MALLOC_TRIM_THRESHOLD_ set:  %6.2f s  (a process of its own, start-up included)" % trimmed)


if __name__ == "__main__":
    if len(sys.argv) == 4 and sys.argv[1] == "--loop":
        warnings.simplefilter("ignore")
        plain_loop(sys.argv[2], sys.argv[3])
    else:
        main()
