"""face_indices=True writes a predicted habit by its faces' coprime indices:
the same solid, its faces named (0 0 1) instead of calcite's (0 0 6)."""
import math

import pytest

import quanvex

CALCITE = """data_calcite
_cell_length_a 4.99
_cell_length_b 4.99
_cell_length_c 17.06
_cell_angle_alpha 90
_cell_angle_beta 90
_cell_angle_gamma 120
_symmetry_space_group_name_H-M 'R -3 c'
"""


@pytest.mark.parametrize("make", [
    lambda path, **kw: quanvex.habit(path, forms=3, **kw),
    lambda path, **kw: quanvex.read(path, forms=3, **kw),
    lambda path, **kw: quanvex.habit((4.99, 4.99, 17.06, 90, 90, 120), "R-3c", forms=3, **kw),
])
def test_face_indices_name_the_same_habit_by_coprime_indices(folder, make):
    path = folder / "calcite.cif"
    path.write_text(CALCITE)
    by_reflection = make(path).measure()
    by_face = make(path, face_indices=True).measure()
    assert by_face["volume"] == pytest.approx(by_reflection["volume"], rel=1e-12)
    reflections = [tuple(face["hkl"]) for face in by_reflection["face_list"]]
    faces = [tuple(face["hkl"]) for face in by_face["face_list"]]
    assert (0, 0, 6) in reflections and (0, 0, 1) in faces
    for reflection, face in zip(reflections, faces):
        divisor = math.gcd(*reflection)
        assert math.gcd(*face) == 1
        assert tuple(i * divisor for i in face) == reflection
    assert [f["area"] for f in by_face["face_list"]] == pytest.approx([f["area"] for f in by_reflection["face_list"]])
