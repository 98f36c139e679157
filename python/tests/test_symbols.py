"""Space groups as people write them, from Python: structure files with the
older spellings give the habit spglib's own operators of the group predict,
and the setting used is the one `.symmetry` names."""
import itertools
import math

import numpy as np
import pytest
import spglib

import quanvex

CELL = (5.0, 6.0, 7.0, 90.0, 90.0, 90.0)


def structure(name, symmetry, cell=CELL):
    lines = [f"data_{name}"]
    for tag, value in zip(("length_a", "length_b", "length_c", "angle_alpha", "angle_beta", "angle_gamma"), cell):
        lines.append(f"_cell_{tag} {value}")
    return "\n".join(lines) + "\n" + symmetry


def setting(number, choice=""):
    """spglib's setting (Hall number) of a group with this choice of axes and origin."""
    for hall in range(1, 531):
        found = spglib.get_spacegroup_type(hall)
        if found["number"] == number and found["choice"] == choice:
            return hall
    raise LookupError((number, choice))


def predicted_faces(cell, hall, count):
    """The faces, by their reflections, of the `count` forms of largest spacing
    among the reflections (indices up to 6) that spglib's operators of the
    setting let occur, each with its distance d(first form) / d, and the
    distance of the last form."""
    rotations, translations = (spglib.get_symmetry_from_database(hall)[k] for k in ("rotations", "translations"))
    a, b, c, alpha, beta, gamma = cell
    ca, cb, cg = (math.cos(math.radians(x)) for x in (alpha, beta, gamma))
    metric = np.array([[a * a, a * b * cg, a * c * cb], [a * b * cg, b * b, b * c * ca], [a * c * cb, b * c * ca, c * c]])
    reciprocal = np.linalg.inv(metric)

    def occurs(h):
        for r, t in zip(rotations, translations):
            if (r.T @ h == h).all() and abs(h @ t - round(h @ t)) > 1e-6:
                return False
        return True

    first_reflection = {}   # face -> its reflection of largest spacing that occurs, and the spacing
    for h in itertools.product(range(-6, 7), repeat=3):
        h = np.array(h)
        if not h.any() or not occurs(h):
            continue
        g = math.gcd(*map(int, h))
        face = tuple(int(x) // g for x in h)
        d = 1 / math.sqrt(h @ reciprocal @ h)
        if d > first_reflection.get(face, (None, 0))[1]:
            first_reflection[face] = (tuple(int(x) for x in h), d)
    # A form's faces are written by their reflections, as Donnay and Harker's habit is.
    forms = {}
    for reflection, d in first_reflection.values():
        orbit = frozenset(tuple(int(x) for x in r.T @ np.array(reflection)) for r in rotations)
        forms[orbit] = d
    ranked = sorted(forms.items(), key=lambda item: -item[1])
    cut = ranked[count - 1][1]
    first = ranked[0][1]
    return {face: first / d for orbit, d in ranked if d >= cut - 1e-9 for face in orbit}, first / cut


# (old spelling, group number, spglib's choice of its setting)
OLD_SPELLINGS = [
    ("C m c a", 64, ""), ("A b m 2", 39, ""), ("A b a 2", 41, ""), ("C m m a", 67, ""), ("C c c a", 68, "1"),
    ("C m m b", 67, "ba-c"), ("B b c m", 64, "bca"), ("P 1 2(1)/n 1", 14, "b2"),
]


@pytest.mark.parametrize("spelling, number, choice", OLD_SPELLINGS)
def test_an_old_spelling_gives_the_habit_of_spglibs_operators(tmp_path, spelling, number, choice):
    path = tmp_path / "old.cif"
    path.write_text(structure("old", f"_symmetry_space_group_name_H-M '{spelling}'\n"))
    crystal = quanvex.habit(path, forms=8)
    expected, last = predicted_faces(CELL, setting(number, choice), 8)
    got = {tuple(int(x) for x in face["hkl"]): face["distance"] for face in crystal.build()["faces"]}
    for face, distance in got.items():
        assert face in expected, face
        assert distance == pytest.approx(expected[face], abs=2e-6), face
    # Forms as far out as the last one may be taken or not, as a tie falls; all nearer ones are.
    assert {face for face, distance in expected.items() if distance < last - 1e-6} <= set(got)
    assert f"(No. {number})" in crystal.symmetry


def test_decimal_operators_and_a_number_in_place_of_an_unknown_symbol(tmp_path):
    decimals = tmp_path / "decimals.cif"
    decimals.write_text(structure("decimals", "loop_\n_symmetry_equiv_pos_as_xyz\n'x,y,z'\n'0.5-x,y+0.5,0.5-z'\n"
                                              "'-x,-y,-z'\n'x+0.5,0.5-y,z+0.5'\n"))
    crystal = quanvex.habit(decimals, forms=6)
    assert crystal.symmetry == "P 1 21/n 1 (No. 14)"
    expected, _ = predicted_faces(CELL, setting(14, "b2"), 6)
    for face in crystal.build()["faces"]:
        assert face["distance"] == pytest.approx(expected[tuple(int(x) for x in face["hkl"])], abs=2e-6)

    number = tmp_path / "number.cif"
    number.write_text(structure("number", "_symmetry_space_group_name_H-M 'C m c q'\n_symmetry_Int_Tables_number 64\n"))
    with pytest.warns(UserWarning, match=r"unknown space group 'C m c q' \(did you mean Cmce, Cmcm\?\); the space "
                                         r"group number 64 is taken"):
        crystal = quanvex.habit(number, forms=4)
    assert crystal.symmetry == "C 2/m 2/c 21/e (No. 64)"


@pytest.mark.parametrize("typed, cell, told", [
    ("P21/n", CELL, "P2_1/n"), ("I2/a", CELL, "I2/a"), ("P21/a", CELL, "P2_1/a"), ("Hall:-P 2yn", CELL, "P2_1/n"),
    ("Fd-3m:2", (5, 5, 5, 90, 90, 90), "Fd-3m:2"), ("R-3m:R", (5, 5, 5, 80, 80, 80), "R-3m:R"),
    ("Abm2", CELL, "Aem2"), ("P2/m", CELL, "P2/m"),
])
def test_symmetry_names_the_setting_used(tmp_path, typed, cell, told):
    (tmp_path / "cell.ind").write_text(" ".join(map(str, cell)) + "\n0\n")
    assert quanvex.read(tmp_path / "cell.ind", symmetry=typed, forms=3).symmetry == told
    assert quanvex.habit(cell, typed, forms=3).symmetry == told


def test_an_unknown_symbol_raises_three_suggestions_at_most_and_no_flags(tmp_path):
    (tmp_path / "cell.ind").write_text("5 6 7 90 90 90\n0\n")
    with pytest.raises(ValueError) as raised:
        quanvex.read(tmp_path / "cell.ind", symmetry="Pb", forms=3)
    message = str(raised.value)
    assert message.startswith("unknown space group 'Pb' (did you mean P1, P2, P3?); give its Hermann-Mauguin symbol")
    assert "--" not in message and len(message) < 250
