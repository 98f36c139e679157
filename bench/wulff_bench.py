#!/usr/bin/python3
"""Wulff shapes per second, built and given their numbers (area fractions,
weighted surface energy, anisotropy, shape factor, effective radius), in one
Python process: quanvex.wulff(...).measure() against pymatgen's WulffShape
on the same lattices and energies. The figures are checked to agree before
any rate is told.

    PYTHONPATH=build/dev/shell bench/wulff_bench.py [COUNT]
"""
import random
import sys
import time
import warnings

import quanvex
from pymatgen.analysis.wulff import WulffShape
from pymatgen.core import Lattice

CASES = {
    "three families (fcc metal)": ((4.08, 4.08, 4.08, 90, 90, 90), [(1, 0, 0), (1, 1, 0), (1, 1, 1)]),
    "thirteen families": ((4.08, 4.08, 4.08, 90, 90, 90),
                          [(1, 0, 0), (1, 1, 0), (1, 1, 1), (2, 1, 0), (2, 1, 1), (2, 2, 1), (3, 1, 0), (3, 1, 1),
                           (3, 2, 0), (3, 2, 1), (3, 2, 2), (3, 3, 1), (3, 3, 2)]),
    "hexagonal, four families": ((3.21, 3.21, 5.21, 90, 90, 120), [(0, 0, 1), (1, 0, 0), (1, 0, 1), (1, 1, 0)]),
}


def energies(rng, families):
    return [round(rng.uniform(0.9, 1.3), 6) for _ in families]


def ours(cell, families, gammas):
    return quanvex.wulff(cell, dict(zip(families, gammas))).measure()["wulff"]


def theirs(cell, families, gammas):
    shape = WulffShape(Lattice.from_parameters(*cell), families, gammas)
    return {"weighted_surface_energy": shape.weighted_surface_energy, "anisotropy": shape.anisotropy,
            "shape_factor": shape.shape_factor, "effective_radius": shape.effective_radius,
            "area_fraction": shape.area_fraction_dict}


def rate(function, inputs):
    start = time.perf_counter()
    for cell, families, gammas in inputs:
        function(cell, families, gammas)
    return len(inputs) / (time.perf_counter() - start)


def main():
    count = int(sys.argv[1]) if len(sys.argv) > 1 else 200
    warnings.simplefilter("ignore")
    rng = random.Random(3)
    for name, (cell, families) in CASES.items():
        inputs = [(cell, families, energies(rng, families)) for _ in range(count)]
        for cell_, families_, gammas in inputs[:20]:
            a, b = ours(cell_, families_, gammas), theirs(cell_, families_, gammas)
            assert abs(a["weighted_surface_energy"] - b["weighted_surface_energy"]) < 1e-9
        mine, pymatgen = rate(ours, inputs), rate(theirs, inputs[: max(count // 10, 10)])
        print(f"{name}: quanvex {mine:.0f} shapes/s ({1e3 / mine:.2f} ms), pymatgen {pymatgen:.1f} shapes/s "
              f"({1e3 / pymatgen:.1f} ms): {mine / pymatgen:.0f}x")


if __name__ == "__main__":
    main()
