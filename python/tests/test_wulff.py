"""Shapes from surface energies: quanvex.wulff and `quanvex wulff` against
pymatgen's WulffShape on seeded random cases, against formulas on textbook
shapes, and the Winterbottom particle against scipy's half-space
intersection (qhull)."""
import json
import math
import random
import re
import subprocess
import warnings

import numpy as np
import pytest

import quanvex
from conftest import PROGRAM

pymatgen_wulff = pytest.importorskip("pymatgen.analysis.wulff")
from pymatgen.core import Lattice  # noqa: E402

RELATIVE = 1e-9


def close(ours, theirs, what):
    assert ours == pytest.approx(theirs, rel=RELATIVE, abs=1e-12), what


def random_case(rng):
    """A cell of one of four systems and 2-8 families with energies of 7 digits."""
    system = rng.choice(["cubic", "hexagonal", "tetragonal", "orthorhombic"])
    a = round(rng.uniform(2, 8), 4)
    c = round(rng.uniform(2, 8), 4)
    b = round(rng.uniform(2, 8), 4)
    cell = {"cubic": (a, a, a, 90, 90, 90), "hexagonal": (a, a, c, 90, 90, 120),
            "tetragonal": (a, a, c, 90, 90, 90), "orthorhombic": (a, b, c, 90, 90, 90)}[system]
    families = {}
    while len(families) < rng.randint(2, 8) or not families:
        hkl = tuple(rng.randint(-2, 2) for _ in range(3))
        if hkl != (0, 0, 0) and hkl not in families:
            families[hkl] = round(rng.uniform(0.5, 1.5), 6)
    # Three axes' families, so that most shapes close; the others may not be on the shape.
    for axis in ((1, 0, 0), (0, 1, 0), (0, 0, 1)):
        families.setdefault(axis, round(rng.uniform(0.9, 1.6), 6))
    return system, cell, families


def pymatgen_shape(cell, families):
    lattice = Lattice.from_parameters(*cell)
    with warnings.catch_warnings():
        warnings.simplefilter("ignore")
        return pymatgen_wulff.WulffShape(lattice, list(families), list(families.values()))


@pytest.mark.parametrize("seed", range(4))
def test_random_shapes_give_pymatgens_numbers(seed):
    rng = random.Random(1000 + seed)
    compared = 0
    for _ in range(75):
        system, cell, families = random_case(rng)
        theirs = pymatgen_shape(cell, families)
        ours = quanvex.wulff(cell, families).measure()["wulff"]
        what = f"{system} {cell} {families}"
        close(ours["volume"], theirs.volume, what + ": volume")
        close(ours["surface_area"], theirs.surface_area, what + ": surface")
        close(ours["weighted_surface_energy"], theirs.weighted_surface_energy, what + ": weighted energy")
        close(ours["anisotropy"], theirs.anisotropy, what + ": anisotropy")
        close(ours["shape_factor"], theirs.shape_factor, what + ": shape factor")
        close(ours["effective_radius"], theirs.effective_radius, what + ": effective radius")
        fractions = theirs.area_fraction_dict
        for family in ours["families"]:
            hkl = tuple(family["hkl"])
            assert family["area_fraction"] == pytest.approx(fractions[hkl], rel=RELATIVE, abs=1e-12), what
            assert family["on_shape"] == (fractions[hkl] > 1e-12), what
        assert ours["tot_corner_sites"] == theirs.tot_corner_sites, what
        assert ours["tot_edges"] == theirs.tot_edges, what
        compared += 1
    assert compared == 75


def test_pymatgen_lattice_and_structure_are_sources():
    Structure = pytest.importorskip("pymatgen.core").Structure
    lattice = Lattice.hexagonal(3.2, 5.2)
    families = {(0, 0, 0, 1): 1.0, (1, 0, -1, 0): 1.1, (1, 0, -1, 1): 1.05}
    theirs = pymatgen_shape((3.2, 3.2, 5.2, 90, 90, 120), families)
    ours = quanvex.wulff(lattice, families).measure()["wulff"]
    close(ours["weighted_surface_energy"], theirs.weighted_surface_energy, "hexagonal lattice")
    assert [f["hkl"] for f in ours["families"]] == [[0, 0, 0, 1], [1, 0, -1, 0], [1, 0, -1, 1]]
    # A structure brings its own symmetry: rock salt's m-3m, the same faces as the lattice's.
    salt = Structure.from_spacegroup("Fm-3m", Lattice.cubic(5.64), ["Na", "Cl"], [[0, 0, 0], [0.5, 0.5, 0.5]])
    from_structure = quanvex.wulff(salt, {(1, 0, 0): 1.0, (1, 1, 1): 1.2})
    from_cell = quanvex.wulff((5.64, 5.64, 5.64, 90, 90, 90), {(1, 0, 0): 1.0, (1, 1, 1): 1.2})
    assert from_structure.measure()["wulff"] == from_cell.measure()["wulff"]


def truncated_octahedron(s):
    """Volume and areas of |x_i| <= 1 and |x|+|y|+|z| <= s, 1 <= s <= 2."""
    volume = 4 / 3 * s ** 3 - 4 * (s - 1) ** 3
    cube = 6 * 2 * (s - 1) ** 2
    octahedron = 8 * math.sqrt(3) / 2 * (s ** 2 - 3 * (s - 1) ** 2)
    return volume, cube, octahedron


@pytest.mark.parametrize("gamma111", [0.6, 0.8, 0.9, 1.1])
def test_truncated_octahedron_by_formula(gamma111):
    w = quanvex.wulff((4.05, 4.05, 4.05, 90, 90, 90), {(1, 0, 0): 1.0, (1, 1, 1): gamma111}).measure()["wulff"]
    volume, cube, octahedron = truncated_octahedron(math.sqrt(3) * gamma111)
    area = cube + octahedron
    close(w["volume"], volume, "volume")
    close(w["surface_area"], area, "surface")
    close(w["families"][0]["area_fraction"], cube / area, "{100}")
    weighted = (cube + gamma111 * octahedron) / area
    close(w["weighted_surface_energy"], weighted, "weighted energy")
    close(w["shape_factor"], area / volume ** (2 / 3), "shape factor")
    close(w["effective_radius"], (3 * volume / (4 * math.pi)) ** (1 / 3), "radius")


def test_cube_and_hexagonal_prism_by_formula():
    cube = quanvex.wulff((3, 3, 3, 90, 90, 90), {(1, 0, 0): 0.7}).measure()["wulff"]
    close(cube["volume"], 1.4 ** 3, "cube volume")
    close(cube["shape_factor"], 6, "cube shape factor")
    assert cube["anisotropy"] == 0 and cube["tot_corner_sites"] == 8 and cube["tot_edges"] == 12
    a, c = 0.8, 1.3   # the prism's and the pinacoid's energies
    prism = quanvex.wulff((3, 3, 5, 90, 90, 120), {(1, 0, -1, 0): a, (0, 0, 0, 1): c}).measure()["wulff"]
    hexagon = 2 * math.sqrt(3) * a * a
    sides = 8 * math.sqrt(3) * a * c
    close(prism["volume"], hexagon * 2 * c, "prism volume")
    close(prism["surface_area"], 2 * hexagon + sides, "prism surface")
    close(prism["families"][0]["area_fraction"], sides / (2 * hexagon + sides), "prism share")
    assert (prism["tot_corner_sites"], prism["tot_edges"]) == (12, 18)


def test_winterbottom_particles_are_qhulls_halfspace_intersection():
    spatial = pytest.importorskip("scipy.spatial")
    rng = random.Random(7)
    for _ in range(20):
        g100, g111 = round(rng.uniform(0.8, 1.2), 6), round(rng.uniform(0.8, 1.2), 6)
        interface = round(rng.uniform(-0.5, 0.9), 6)
        plane = rng.choice([(0, 0, 1), (1, 1, 1), (1, 1, 0)])
        crystal = quanvex.wulff((4, 4, 4, 90, 90, 90), {(1, 0, 0): g100, (1, 1, 1): g111},
                                interface=(plane, interface))
        w = crystal.measure()["wulff"]
        faces = crystal.build()["faces"]
        # The faces the program expanded, at the energies given: the cell is
        # cubic, so normals are the indices; the last face is the interface.
        halfspaces = []
        for number, face in enumerate(faces):
            n = np.array(face["hkl"], float)
            n /= np.linalg.norm(n)
            last = number == len(faces) - 1
            distance = interface if last else (g100 if np.count_nonzero(face["hkl"]) == 1 else g111)
            halfspaces.append([*n, -distance])
        halfspaces = np.array(halfspaces)
        normal = np.array(plane, float) / np.linalg.norm(plane)
        # Every plane lies at least 0.8 out, so the ball of that radius is inside the Wulff shape.
        inside = normal * (interface - 0.8) / 2
        hull = spatial.HalfspaceIntersection(halfspaces, inside)
        points = hull.intersections
        convex = spatial.ConvexHull(points)
        what = f"{g100} {g111} on {plane} at {interface}"
        assert w["volume"] == pytest.approx(convex.volume, rel=1e-9), what
        heights = interface - points @ normal
        assert w["interface"]["height"] == pytest.approx(heights.max(), rel=1e-9), what
        on = points[np.abs(points @ normal - interface) < 1e-9]
        contact = 0.0
        if len(on) >= 3:
            u = np.cross(normal, [1, 0, 0] if abs(normal[0]) < 0.9 else [0, 1, 0])
            u /= np.linalg.norm(u)
            v = np.cross(normal, u)
            contact = spatial.ConvexHull(np.c_[on @ u, on @ v]).volume
        assert w["interface"]["contact_area"] == pytest.approx(contact, rel=1e-9, abs=1e-12), what
        free = sum(f["area"] for f in w["families"])
        assert w["interface"]["free_surface_area"] == pytest.approx(free, rel=1e-12)
        assert w["surface_area"] == pytest.approx(free + contact, rel=1e-9), what


@pytest.mark.parametrize("energies, message", [
    ({(0, 0, 1): 1.0, (1, 0, 0, ): 1.0}, None),
    ({(1, 0, 0): 0.0}, "the family (1 0 0) has the energy 0: surface energies must be positive"),
    ({(1, 1, 1): -1.0}, "the family (1 1 1) has the energy -1: surface energies must be positive"),
    ({(1, 0, 1, 0): 1.0}, "four indices are h,k,i,l of hexagonal axes, with i = -"),
    ({(0, 0, 0): 1.0}, "(0 0 0) is no family of faces"),
])
def test_bad_energies_are_refused_with_the_family_named(energies, message):
    if message is None:
        quanvex.wulff((4, 4, 4, 90, 90, 90), energies)
        return
    with pytest.raises(ValueError, match=re.escape(message)):
        quanvex.wulff((4, 4, 4, 90, 90, 90), energies)


def test_an_open_shape_names_its_direction():
    with pytest.raises(ValueError, match=r"the energies leave the shape open towards \[.*\]: give a family "
                                         r"whose normal points there"):
        quanvex.wulff((3, 4, 5, 90, 90, 90), {(0, 0, 1): 1.0, (1, 0, 0): 1.0})


def run(*args, cwd=None):
    return subprocess.run([PROGRAM, *map(str, args)], capture_output=True, text=True, cwd=cwd)


def test_the_program_reads_energy_files_and_measures_what_it_writes(tmp_path):
    table = tmp_path / "energies.txt"
    table.write_text("# gold, roughly\n1 0 0 1.0\n1 1 1 0.9   # close packed\n\n1 1 0 1.2\n")
    as_json = tmp_path / "energies.json"
    as_json.write_text(json.dumps([{"hkl": [1, 0, 0], "energy": 1.0}, {"hkl": [1, 1, 1], "energy": 0.9},
                                   {"hkl": [1, 1, 0], "energy": 1.2}]))
    as_object = tmp_path / "object.json"
    as_object.write_text('{"1,0,0": 1.0, "1,1,1": 0.9, "1,1,0": 1.2}')
    lines = []
    for source in (["--energies", table], ["--energies", as_json], ["--energies", as_object],
                   ["--energy", "1,0,0=1.0", "--energy", "1,1,1=0.9", "--energy", "1,1,0=1.2"]):
        done = run("wulff", "--cell", "4.08,4.08,4.08,90,90,90", *source, "--json")
        assert done.returncode == 0, done.stderr
        lines.append(json.loads(done.stdout)["wulff"])
    assert all(line == lines[0] for line in lines)
    assert [f["on_shape"] for f in lines[0]["families"]] == [True, True, False]
    assert lines[0]["not_on_shape"] == [[1, 1, 0]]
    # The description written is the shape: measure --wulff gives the same numbers.
    done = run("wulff", "--cell", "4.08,4.08,4.08,90,90,90", "--energies", table, "-o", tmp_path / "au.ind",
               "--image", tmp_path / "au.svg")
    assert done.returncode == 0, done.stderr
    assert "weighted surface energy" in done.stdout
    measured = run("measure", tmp_path / "au.ind", "--class", "m-3m", "--wulff", "--json")
    again = json.loads(measured.stdout)["wulff"]
    for key in ("volume", "surface_area", "weighted_surface_energy", "anisotropy", "shape_factor"):
        assert again[key] == pytest.approx(lines[0][key], rel=1e-12), key
    assert (tmp_path / "au.svg").read_text().startswith("<?xml")


@pytest.mark.parametrize("args, code, line", [
    (["--cell", "4,4,4,90,90,90"], 2, "give the surface energies by --energy H,K,L=GAMMA or by --energies FILE"),
    (["--energy", "1,0,0=1"], 2, "give the cell once: a description or structure file, or --cell"),
    (["--cell", "4,4,90,90,90", "--energy", "1,0,0=1"], 2, "--cell takes six numbers"),
    (["--cell", "4,4,4,90,90,90", "--energy", "1,0,0"], 2, "--energy takes H,K,L=ENERGY"),
    (["--cell", "4,4,4,90,90,90", "--energy", "1,0,0=x"], 2, "--energy 1,0,0=x: the energy must be a number"),
    (["--cell", "4,4,4,90,90,90", "--energy", "1,0,0=-2"], 2, "the family (1 0 0) has the energy -2"),
    (["--cell", "3,4,5,90,90,90", "--energy", "0,0,1=1"], 2, "the energies leave the shape open towards"),
    (["--cell", "4,4,4,90,90,90", "--energy", "1,0,0=1", "--interface", "0,0,1=-3"], 2,
     "the interface leaves no particle above the substrate"),
])
def test_the_programs_refusals_are_one_line(args, code, line):
    done = run("wulff", *args)
    assert done.returncode == code
    assert line in done.stderr
    assert done.stderr.count("\n") == 1, done.stderr
    assert done.stdout == ""


def test_a_bad_line_of_an_energy_file_is_named(tmp_path):
    table = tmp_path / "e.txt"
    table.write_text("1 0 0 1.0\n1 1 1\n")
    done = run("wulff", "--cell", "4,4,4,90,90,90", "--energies", table)
    assert done.returncode == 2
    assert f"{table}:2: give h k l energy (or h k i l energy)" in done.stderr


def test_a_particle_on_a_substrate_stands_on_its_interface(tmp_path):
    crystal = quanvex.wulff((4, 4, 4, 90, 90, 90), {(1, 0, 0): 1.0, (1, 1, 1): 0.85}, interface=((1, 1, 1), -0.3))
    crystal.write(tmp_path / "p.stl")
    data = (tmp_path / "p.stl").read_bytes()
    count = int.from_bytes(data[80:84], "little")
    triangles = np.frombuffer(data[84:84 + 50 * count], dtype=np.dtype([("n", "<f4", 3), ("v", "<f4", (3, 3)),
                                                                          ("a", "<u2")]))
    z = triangles["v"][:, :, 2]
    assert z.min() == pytest.approx(0, abs=1e-6)
    w = crystal.measure()["wulff"]["interface"]
    assert z.max() == pytest.approx(w["height"], rel=1e-6)
    # The triangles at z = 0 face down and cover the contact area.
    bottom = np.all(np.abs(z) < 1e-6, axis=1)
    assert np.allclose(triangles["n"][bottom], [0, 0, -1], atol=1e-6)
    v = triangles["v"][bottom]
    areas = np.linalg.norm(np.cross(v[:, 1] - v[:, 0], v[:, 2] - v[:, 0]), axis=1) / 2
    assert areas.sum() == pytest.approx(w["contact_area"], rel=1e-6)


def test_the_program_fills_a_wulff_particle_with_its_structures_atoms(tmp_path):
    ase_io = pytest.importorskip("ase.io")
    from conftest import SOURCE
    salt = SOURCE / "tests" / "data" / "structures" / "rock_salt_sites.cif"
    done = run("wulff", salt, "--energy", "1,0,0=1.0", "--energy", "1,1,1=0.9", "--atoms", tmp_path / "p.xyz",
               "--diameter", "2", "--json")
    assert done.returncode == 0, done.stderr
    line = json.loads(done.stdout)
    atoms = ase_io.read(tmp_path / "p.xyz")
    assert len(atoms) == line["atoms"]["count"]
    symbols = atoms.get_chemical_symbols()
    assert {e: symbols.count(e) for e in set(symbols)} == line["atoms"]["by_element"]
    assert line["atoms"]["diameter_nm"] == pytest.approx(2, rel=1e-12)
    # Every atom lies inside the shape's planes, scaled: the cube at scale x 1.0, the octahedron at scale x 0.9.
    p = atoms.get_positions() / line["atoms"]["scale"]
    assert np.abs(p).max() <= 1 + 1e-9
    assert np.abs(p).sum(axis=1).max() <= 0.9 * math.sqrt(3) + 1e-9
    refused = run("wulff", "--cell", "4,4,4,90,90,90", "--energy", "1,0,0=1", "--atoms", tmp_path / "q.xyz",
                  "--diameter", "2")
    assert refused.returncode == 2
    assert "--atoms needs a structure file for its atoms" in refused.stderr
    assert not (tmp_path / "q.xyz").exists()
