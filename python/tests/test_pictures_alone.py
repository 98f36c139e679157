"""A picture is the same whatever the same run drew before it: every drawing
asks for the same font settings, so the stereogram's and the net's text do
not follow the first picture of the process."""
import re
import subprocess

from conftest import EXAMPLES, PROGRAM

QUARTZ = EXAMPLES / "SHAPE" / "QUARTZ.IND"


def build(folder, *outputs):
    done = subprocess.run([PROGRAM, "build", str(QUARTZ), "--class", "32", *map(str, outputs)],
                          capture_output=True, text=True, cwd=folder)
    assert done.returncode == 0, done.stderr


def undated(data):
    return re.sub(rb"/(CreationDate|ModDate) \([^)]*\)", b"", data)


def test_stereogram_and_net_are_the_same_after_other_pictures(tmp_path):
    alone, after = tmp_path / "alone", tmp_path / "after"
    alone.mkdir()
    after.mkdir()
    build(alone, "--stereogram", "s.png", "--forms")
    build(alone, "--net", "n.pdf")
    build(after, "--image", "first.svg", "--labels", "--stereogram", "s.png", "--forms",
          "--net", "n.pdf")
    assert (after / "s.png").read_bytes() == (alone / "s.png").read_bytes()
    assert undated((after / "n.pdf").read_bytes()) == undated((alone / "n.pdf").read_bytes())
