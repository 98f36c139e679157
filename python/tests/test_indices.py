"""A plane's four indices on hexagonal axes, from Python: (h, k, i, l) is the
plane (h, k, l) wherever a plane's indices are given, and i must be -(h + k)."""
import pytest

import quanvex

QUARTZ = "4.9 4.9 5.4 90 90 120\n3\n1 0 0 1.00 12\n1 0 1 1.10 10\n0 1 1 1.25 9\n"


def test_a_plane_takes_four_hexagonal_indices(tmp_path):
    (tmp_path / "quartz.ind").write_text(QUARTZ)
    quartz = quanvex.read(tmp_path / "quartz.ind", symmetry="32")
    assert quartz.twin(("plane", (1, 0, -1, 1))).measure() == quartz.twin(("plane", (1, 0, 1))).measure()
    assert quartz.twin(("plane", "1,0,-1,1")).measure() == quartz.twin(("plane", "1,0,1")).measure()
    assert (quartz.twin(("axis", (0, 0, 1)), composition=((1, 1, -2, 0), 0.1)).measure() ==
            quartz.twin(("axis", (0, 0, 1)), composition=((1, 1, 0), 0.1)).measure())
    for front in ((0, 1, -1, 1), "0,1,-1,1"):
        quartz.write(tmp_path / "four.svg", front=front)
        quartz.write(tmp_path / "three.svg", front=(0, 1, 1))
        assert (tmp_path / "four.svg").read_bytes() == (tmp_path / "three.svg").read_bytes()


@pytest.mark.parametrize("call, words", [
    (lambda q, d: q.twin(("plane", (1, 0, 1, 1))), r"plane: four indices are h,k,i,l of hexagonal axes, with "
                                                   r"i = -\(h\+k\) = -1; found 1,0,1,1"),
    (lambda q, d: q.twin(("plane", "1,0,1,1")), r"a twin plane: four indices .* = -1; found 1,0,1,1"),
    (lambda q, d: q.twin(("axis", (2, -1, -1, 0))), r"axis: a direction takes three indices \[uvw\]"),
    (lambda q, d: q.twin(("axis", "1,1,1"), composition=(1, 1, 1, 1)), r"composition: four indices .* = -2"),
    (lambda q, d: q.write(d / "x.svg", front=(2, 1, 1, 0)), r"front: four indices .* = -3; found 2,1,1,0"),
    (lambda q, d: q.write(d / "x.svg", along=(2, -1, -1, 0)), r"along: a direction takes three indices"),
    (lambda q, d: q.write(d / "x.svg", along=(2, -1, -1, 0, 1)), r"along takes three numbers, not all 0"),
])
def test_four_indices_that_break_the_rule_raise_it(tmp_path, call, words):
    (tmp_path / "quartz.ind").write_text(QUARTZ)
    quartz = quanvex.read(tmp_path / "quartz.ind", symmetry="32")
    with pytest.raises(ValueError, match=words) as raised:
        call(quartz, tmp_path)
    assert "--" not in str(raised.value)
    assert not (tmp_path / "x.svg").exists()
