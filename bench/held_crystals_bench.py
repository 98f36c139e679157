#!/usr/bin/python3
"""What a crystal held in Python costs: the memory each of COUNT held crystals
adds to the process (its resident size), the time to make one and to build
its polyhedron, and its pickled size, for crystals of 6, 26 and about 100
faces.

    PYTHONPATH=build/dev/shell bench/held_crystals_bench.py [COUNT]
"""
import gc
import itertools
import math
import pickle
import sys
import time
import warnings

import quanvex

CELL = (5.0, 5.0, 5.0, 90, 90, 90)


def resident():
    with open("/proc/self/status") as status:
        for line in status:
            if line.startswith("VmRSS:"):
                return int(line.split()[1]) * 1024
    return 0


def faces_within(largest):
    """The planes {hkl} with |h|, |k|, |l| <= largest, each at the distance of a sphere's tangent plane
    pushed out a little by its index, so that most of them are present."""
    rows = []
    for hkl in itertools.product(range(-largest, largest + 1), repeat=3):
        if hkl != (0, 0, 0) and math.gcd(*hkl) == 1:
            rows.append((*hkl, 1.0 + 0.05 * sum(map(abs, hkl)), 10))
    return rows


CRYSTALS = {
    "cube (6 faces)": [(1, 0, 0, 1.0, 10), (-1, 0, 0, 1.0, 10), (0, 1, 0, 1.0, 10), (0, -1, 0, 1.0, 10),
                       (0, 0, 1, 1.0, 10), (0, 0, -1, 1.0, 10)],
    "26 faces": faces_within(1),
    "98 faces": faces_within(2),
}


def main():
    count = int(sys.argv[1]) if len(sys.argv) > 1 else 10000
    warnings.simplefilter("ignore")
    print("%d crystals held at once" % count)
    for name, rows in CRYSTALS.items():
        crystal = quanvex.Crystal(CELL, rows)
        gc.collect()
        before = resident()
        start = time.perf_counter()
        held = [quanvex.Crystal(CELL, rows) for _ in range(count)]
        made = (time.perf_counter() - start) / count
        added = (resident() - before) / count
        start = time.perf_counter()
        for each in held[:1000]:
            each.build()
        built = (time.perf_counter() - start) / min(count, 1000)
        state = pickle.dumps(crystal)
        start = time.perf_counter()
        for _ in range(1000):
            pickle.loads(pickle.dumps(crystal))
        pickled = (time.perf_counter() - start) / 1000
        faces, present, vertices = crystal.counts
        print("%-15s %3d present, %3d corners: %7.0f bytes held, made in %.3f ms, build() %.3f ms, "
              "pickled %d bytes, round trip %.3f ms" % (name, present, vertices, added, made * 1e3, built * 1e3,
                                                        len(state), pickled * 1e3))
        del held
        gc.collect()


if __name__ == "__main__":
    main()
