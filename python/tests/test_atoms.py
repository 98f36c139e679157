"""A structure's atoms inside a crystal, written as extended XYZ, CIF and PDB
and read back with the programs people read them with (ASE, gemmi): the same
atoms at the same places; the ASE atoms the module gives are those too."""
import sys
import warnings

import numpy as np
import pytest

import quanvex
from conftest import SOURCE

ase_io = pytest.importorskip("ase.io")
gemmi = pytest.importorskip("gemmi")

STRUCTURES = SOURCE / "tests" / "data" / "structures"
ROCK_SALT = STRUCTURES / "rock_salt_sites.cif"
# Monoclinic, its operators listed: a cell whose frame is not the box's.
MONOCLINIC = STRUCTURES / "monoclinic_sites.cif"

# A PDB file has three decimals: half the last one, and the rounding of a
# position's own binary digits.
PDB_ROUNDING = 5e-4 + 1e-9

OCTAHEDRON = [(h, k, l, 1.0) for h in (1, -1) for k in (1, -1) for l in (1, -1)]


def particles(folder):
    """(name, atoms()) of a few crystals filled with a few structures."""
    (folder / "halite.cif").write_text(ROCK_SALT.read_text())
    (folder / "mono.cif").write_text(MONOCLINIC.read_text())
    octahedron = quanvex.Crystal((5.6402, 5.6402, 5.6402, 90, 90, 90), OCTAHEDRON)
    mono = quanvex.habit(folder / "mono.cif", forms=4)
    return [
        ("octahedron of rock salt", octahedron.atoms(folder / "halite.cif", size=2.0)),
        ("octahedron on Cl1 by count", octahedron.atoms(folder / "halite.cif", count=300, centre="Cl1")),
        ("monoclinic habit", mono.atoms(folder / "mono.cif", size=1.6, centre="Fe1")),
    ]


def same_atoms(symbols, positions, result, tolerance):
    assert list(symbols) == result["symbols"]
    assert np.abs(np.asarray(positions) - result["positions"]).max() < tolerance


def test_the_result_holds_what_it_says(tmp_path):
    for name, result in particles(tmp_path):
        n = len(result["symbols"])
        assert n > 50, name
        assert result["positions"].shape == (n, 3) and result["positions"].dtype == np.float64
        assert result["surface"].shape == (n,) and result["surface"].dtype == np.bool_
        assert 0 < result["surface"].sum() < n, name
        assert result["counts"] == {s: result["symbols"].count(s) for s in set(result["symbols"])}
        assert result["cell"].shape == (3, 3)
    assert particles(tmp_path)[1][1]["notes"][0].startswith("the smallest scale holding at least 300 atoms")


@pytest.mark.parametrize("ending", [".xyz", ".cif", ".pdb"])
def test_each_file_reads_back_in_ase_as_the_same_atoms(tmp_path, ending):
    for name, result in particles(tmp_path):
        path = tmp_path / ("particle" + ending)
        quanvex.write_atoms(result, path)
        with warnings.catch_warnings():
            warnings.simplefilter("ignore")
            read = ase_io.read(path)
        positions = read.get_positions()
        if ending == ".cif":
            # The box's corner is at minus half its edges.
            positions = positions - np.diag(read.get_cell()) / 2
        same_atoms(read.get_chemical_symbols(), positions, result, PDB_ROUNDING if ending == ".pdb" else 1e-6)
        if ending == ".xyz":
            assert np.abs(read.get_cell()[:] - result["cell"]).max() < 1e-8, name
            assert not read.pbc.any()


def test_gemmi_reads_the_cif_and_the_pdb_as_the_same_atoms(tmp_path):
    for name, result in particles(tmp_path):
        quanvex.write_atoms(result, tmp_path / "particle.cif")
        quanvex.write_atoms(result, tmp_path / "particle.pdb")
        block = gemmi.cif.read(str(tmp_path / "particle.cif")).sole_block()
        box = np.array([float(block.find_value("_cell_length_" + x)) for x in "abc"])
        table = block.find("_atom_site_", ["type_symbol", "fract_x", "fract_y", "fract_z"])
        symbols = [row[0] for row in table]
        fractional = np.array([[float(row[i]) for i in (1, 2, 3)] for row in table])
        same_atoms(symbols, fractional * box - box / 2, result, 1e-6)
        assert len(set(block.find_values("_atom_site_label"))) == len(symbols), name

        structure = gemmi.read_structure(str(tmp_path / "particle.pdb"))
        atoms = [atom for residue in structure[0][0] for atom in residue]
        same_atoms([atom.element.name for atom in atoms], [atom.pos.tolist() for atom in atoms], result, PDB_ROUNDING)
        assert structure.cell.a == pytest.approx(box[0])


def test_to_ase_gives_the_same_atoms_and_cell(tmp_path):
    for name, result in particles(tmp_path):
        atoms = quanvex.to_ase(result)
        same_atoms(atoms.get_chemical_symbols(), atoms.get_positions(), result, 1e-12)
        assert np.array_equal(atoms.get_cell()[:], result["cell"])
        assert not atoms.pbc.any()


def test_to_ase_without_ase_says_what_is_missing(tmp_path, monkeypatch):
    result = particles(tmp_path)[0][1]
    monkeypatch.setitem(sys.modules, "ase", None)
    with pytest.raises(ImportError, match="needs ASE"):
        quanvex.to_ase(result)


def test_refusals(tmp_path):
    rock_salt = ROCK_SALT.read_text()
    (tmp_path / "halite.cif").write_text(rock_salt)
    (tmp_path / "cell.cif").write_text(rock_salt.split("loop_")[0])
    crystal = quanvex.Crystal((5.6402, 5.6402, 5.6402, 90, 90, 90), OCTAHEDRON)
    result = crystal.atoms(tmp_path / "halite.cif", size=1.0)
    for call, error, words in [
        (lambda: crystal.atoms(tmp_path / "halite.cif"), ValueError, "one of size"),
        (lambda: crystal.atoms(tmp_path / "halite.cif", size=0), ValueError, "above 0 nm"),
        (lambda: crystal.atoms(tmp_path / "halite.cif", count=0), ValueError, "from 1 to 10000000"),
        (lambda: crystal.atoms(tmp_path / "halite.cif", size=1, centre="Xx"), ValueError, "its sites are Na1, Cl1"),
        (lambda: crystal.atoms(tmp_path / "cell.cif", size=1), ValueError, "has no atom sites"),
        (lambda: crystal.atoms(tmp_path / "missing.cif", size=1), FileNotFoundError, "missing.cif"),
        (lambda: crystal.atoms(tmp_path / "halite.cif", size=500), ValueError, "at most 10000000"),
        (lambda: quanvex.write_atoms(result, tmp_path / "halite.cif"), ValueError, "halite.cif"),
        (lambda: quanvex.write_atoms(result, tmp_path / "particle.txt"), ValueError, "names no atom file"),
        (lambda: quanvex.write_atoms(result, tmp_path / "particle.txt", kind="mol"), ValueError, "xyz, cif, pdb"),
    ]:
        with pytest.raises(error, match=words):
            call()
    assert (tmp_path / "halite.cif").read_text() == rock_salt
    quanvex.write_atoms(result, tmp_path / "particle.txt", kind="xyz")
    assert (tmp_path / "particle.txt").read_text().startswith(f"{len(result['symbols'])}\n")
