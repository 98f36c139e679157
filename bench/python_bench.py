#!/usr/bin/python3
"""Crystals built and measured per second: in one Python process with the
quanvex module, with one `quanvex measure --json` process per file, and with
pymatgen's WulffShape on identical crystals. Each crystal is a few forms of a
cubic cell, one central distance (surface energy) per form; pymatgen expands
each form by the lattice's symmetry, and the module is given the same planes
(the forms expanded in m-3m), so both build the same solid: their volumes are
checked to agree before any rate is told.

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

CELL = (4.0, 4.0, 4.0, 90, 90, 90)


def random_crystal(rng):
    """Faces of a cubic crystal: the cube and 20 more planes, each at its own distance."""
    faces = [(1, 0, 0), (-1, 0, 0), (0, 1, 0), (0, -1, 0), (0, 0, 1), (0, 0, -1)]
    rows = [(*f, 1.0) for f in faces]
    while len(rows) < 26:
        hkl = tuple(rng.randint(-3, 3) for _ in range(3))
        if hkl != (0, 0, 0) and hkl not in [r[:3] for r in rows]:
            rows.append((*hkl, rng.uniform(0.9, 1.5)))
    return rows


def random_forms(rng):
    """The cube and two to eight more forms {hkl} (h >= k >= l >= 0), each with its distance."""
    forms = {(1, 0, 0): 1.0}
    wanted = 1 + rng.randint(2, 8)
    while len(forms) < wanted:
        hkl = tuple(sorted((rng.randint(0, 3) for _ in range(3)), reverse=True))
        if hkl != (0, 0, 0) and hkl not in forms:
            forms[hkl] = rng.uniform(0.9, 1.5)
    return [(*hkl, distance) for hkl, distance in forms.items()]


def expanded(rows):
    """The faces of the forms in m-3m, as the module builds them."""
    return quanvex.Crystal(CELL, rows).expand("m-3m")


def description(rows):
    return "4.0 4.0 4.0 90 90 90\n%d\n" % len(rows) + "".join(
        "%d %d %d %r 10\n" % row for row in rows)


def rate(count, seconds):
    return count / seconds


def main():
    program = sys.argv[1]
    count = int(sys.argv[2]) if len(sys.argv) > 2 else 200
    rng = random.Random(7)
    crystals = [random_forms(rng) for _ in range(count)]
    warnings.simplefilter("ignore")
    planes = [len(expanded(rows).build()["faces"]) for rows in crystals]
    with tempfile.TemporaryDirectory() as folder:
        paths = []
        for n, rows in enumerate(crystals):
            path = os.path.join(folder, "c%04d.ind" % n)
            with open(path, "w") as out:
                out.write(description(rows))
            paths.append(path)

        start = time.perf_counter()
        volumes = [expanded(rows).measure()["volume"] for rows in crystals]
        in_process = rate(count, time.perf_counter() - start)

        start = time.perf_counter()
        for path in paths:
            subprocess.run([program, "measure", "--json", "--class", "m-3m", path], check=True, capture_output=True)
        per_process = rate(count, time.perf_counter() - start)

    try:
        from pymatgen.analysis.wulff import WulffShape
        from pymatgen.core import Lattice
    except ImportError:
        wulff = None
    else:
        lattice = Lattice.cubic(CELL[0])
        shapes = []
        start = time.perf_counter()
        for rows in crystals:
            shape = WulffShape(lattice, [r[:3] for r in rows], [r[3] for r in rows])
            shapes.append((shape.volume, shape.surface_area))
        wulff = rate(count, time.perf_counter() - start)
        for n, ((volume, _), ours) in enumerate(zip(shapes, volumes)):
            if abs(volume - ours) > 1e-6 * ours:
                sys.exit("crystal %d: pymatgen's volume %.9g, the module's %.9g: not the same solid" % (n, volume, ours))

    print("%d crystals of 2 to 9 cubic forms, %d to %d planes (%.1f on average)" %
          (count, min(planes), max(planes), sum(planes) / count))
    print("quanvex module, one process:      %8.1f crystals/s" % in_process)
    print("quanvex measure, a process each:  %8.1f crystals/s  (module %.1fx)" % (per_process, in_process / per_process))
    if wulff is not None:
        print("pymatgen WulffShape, same solids: %8.1f crystals/s  (module %.1fx)" % (wulff, in_process / wulff))


if __name__ == "__main__":
    main()
