#!/usr/bin/python3
"""Crystals built and measured per second: in one Python process with the
quanvex module, with one `quanvex measure --json` process per file, and with
pymatgen's WulffShape on the same crystals (cubic cells, so that a face's
central distance is its surface energy's share for WulffShape too).

    PYTHONPATH=build/dev/shell bench/python_bench.py build/dev/shell/quanvex [COUNT]
"""
import os
import random
import subprocess
import sys
import tempfile
import time
import warnings

import quanvex


def random_crystal(rng):
    """Faces of a cubic crystal: the cube and up to 20 more planes."""
    faces = [(1, 0, 0), (-1, 0, 0), (0, 1, 0), (0, -1, 0), (0, 0, 1), (0, 0, -1)]
    rows = [(*f, 1.0) for f in faces]
    while len(rows) < 26:
        hkl = tuple(rng.randint(-3, 3) for _ in range(3))
        if hkl != (0, 0, 0) and hkl not in [r[:3] for r in rows]:
            rows.append((*hkl, rng.uniform(0.9, 1.5)))
    return rows


def description(rows):
    return "4.0 4.0 4.0 90 90 90\n%d\n" % len(rows) + "".join(
        "%d %d %d %.6f 10\n" % row for row in rows)


def rate(count, seconds):
    return count / seconds


def main():
    program = sys.argv[1]
    count = int(sys.argv[2]) if len(sys.argv) > 2 else 200
    rng = random.Random(7)
    crystals = [random_crystal(rng) for _ in range(count)]
    with tempfile.TemporaryDirectory() as folder:
        paths = []
        for n, rows in enumerate(crystals):
            path = os.path.join(folder, "c%04d.ind" % n)
            with open(path, "w") as out:
                out.write(description(rows))
            paths.append(path)

        warnings.simplefilter("ignore")
        start = time.perf_counter()
        for path in paths:
            quanvex.read(path).measure()
        in_process = rate(count, time.perf_counter() - start)

        start = time.perf_counter()
        for path in paths:
            subprocess.run([program, "measure", "--json", path], check=True, capture_output=True)
        per_process = rate(count, time.perf_counter() - start)

    try:
        from pymatgen.analysis.wulff import WulffShape
        from pymatgen.core import Lattice
    except ImportError:
        wulff = None
    else:
        lattice = Lattice.cubic(4.0)
        start = time.perf_counter()
        for rows in crystals:
            shape = WulffShape(lattice, [r[:3] for r in rows], [r[3] for r in rows])
            shape.volume, shape.surface_area
        wulff = rate(count, time.perf_counter() - start)

    print("%d crystals of 26 planes" % count)
    print("quanvex module, one process:      %8.1f crystals/s" % in_process)
    print("quanvex measure, a process each:  %8.1f crystals/s  (module %.1fx)" % (per_process, in_process / per_process))
    if wulff is not None:
        print("pymatgen WulffShape:              %8.1f crystals/s  (module %.1fx)" % (wulff, in_process / wulff))


if __name__ == "__main__":
    main()
