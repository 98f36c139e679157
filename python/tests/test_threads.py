"""The module lets go of the interpreter's lock while it builds, measures and
writes, so threads draw at once: every file is the one the same call writes
alone, every new file has the permissions the umask leaves, and neither the
umask nor the locale of the process is touched or heeded."""
import locale
import os
import shutil
import subprocess
import threading
import warnings

import pytest

import quanvex
from conftest import EXAMPLES
from test_agreement import undated

# (file name, write() options): pictures, models, stereograms and nets.
OUTPUTS = [
    ("picture.svg", {"clinographic": True, "mode": "shaded", "labels": True, "scale_bar": True}),
    ("picture.pdf", {"along": (1, 0, 0), "labels": True}),
    ("picture.png", {"size": 200, "labels": True}),
    ("model.stl", {"model_size": 20.5}),
    ("model.glb", {}),
    ("poles.svg", {"kind": "stereogram", "forms": True, "net": 10}),
    ("poles.png", {"kind": "stereogram", "size": 200}),
    ("net.svg", {"kind": "net"}),
    ("net.pdf", {"kind": "net", "plain": True}),
]

THREADS = 4
ROUNDS = 3
# A mask of the test's own, so that neither 0666 nor 0644 passes by chance.
MASK = 0o027


@pytest.fixture
def crystals(folder):
    shutil.copy(EXAMPLES / "SHAPE" / "QUARTZ.IND", folder / "QUARTZ.IND")
    with warnings.catch_warnings():
        warnings.simplefilter("ignore")
        return [quanvex.read(folder / "QUARTZ.IND"), quanvex.read(folder / "forms.ind").expand("m-3m")]


@pytest.fixture
def umask():
    before = os.umask(MASK)
    yield MASK
    os.umask(before)


def write_all(crystals, into):
    """Every output of every crystal, in one thread; the paths written."""
    written = []
    for n, crystal in enumerate(crystals):
        for name, options in OUTPUTS:
            path = into / ("%d-%s" % (n, name))
            crystal.write(path, **options)
            written.append(path)
    return written


def test_threads_write_what_one_writes_alone(crystals, folder, umask):
    (folder / "alone").mkdir()
    alone = {p.name: undated(p.read_bytes()) for p in write_all(crystals, folder / "alone")}

    failures = []

    def work(thread):
        try:
            for round in range(ROUNDS):
                into = folder / ("t%d-r%d" % (thread, round))
                into.mkdir()
                write_all(crystals, into)
        except Exception as error:  # a thread's failure fails the test
            failures.append(error)

    threads = [threading.Thread(target=work, args=(t,)) for t in range(THREADS)]
    for thread in threads:
        thread.start()
    for thread in threads:
        thread.join()
    assert failures == []
    # The umask is the one the test set: no thread changed it, not even for a moment that stuck.
    assert os.umask(umask) == umask

    for thread in range(THREADS):
        for round in range(ROUNDS):
            into = folder / ("t%d-r%d" % (thread, round))
            assert sorted(p.name for p in into.iterdir()) == sorted(alone)
            for path in into.iterdir():
                assert undated(path.read_bytes()) == alone[path.name], path
                assert os.stat(path).st_mode & 0o7777 == 0o666 & ~umask, path


def comma_locale(folder):
    """A locale name whose numbers have a decimal comma, made with localedef
    into folder when de_DE.UTF-8 is not installed; None when there is none."""
    for name in ("de_DE.UTF-8", "de_DE.utf8"):
        try:
            locale.setlocale(locale.LC_NUMERIC, name)
            return name
        except locale.Error:
            pass
    source = folder / "comma.src"
    source.write_text('LC_NUMERIC\ndecimal_point ","\nthousands_sep "."\ngrouping 3;3\nEND LC_NUMERIC\n')
    try:
        subprocess.run(["localedef", "-c", "-i", str(source), str(folder / "xx_XX")], capture_output=True)
    except OSError:
        return None
    os.environ["LOCPATH"] = str(folder)
    try:
        locale.setlocale(locale.LC_NUMERIC, "xx_XX")
        return "xx_XX"
    except locale.Error:
        return None


# A script that sets a locale (locale.setlocale(locale.LC_ALL, "")) sets it
# for the whole process: cells are read and files written as in the C locale.
def test_a_comma_locale_changes_no_number(crystals, folder):
    (folder / "c").mkdir()
    (folder / "comma").mkdir()
    cell = (5.6402, 5.6402, 7.25, 90, 90, 119.5)
    faces = [(1, 0, 0, 1.0), (-1, 0, 0, 1.0), (0, 1, 0, 1.2), (0, -1, 0, 1.2), (0, 0, 1, 1.5), (0, 0, -1, 1.5),
             (1, 1, 0, 1.1), (-1, -1, 0, 1.1)]
    expected = quanvex.Crystal(cell, faces).cell
    written = write_all(crystals, folder / "c")
    before = locale.setlocale(locale.LC_NUMERIC)
    locpath = os.environ.get("LOCPATH")
    try:
        name = comma_locale(folder / "comma")
        if name is None:
            pytest.skip("no locale with a decimal comma")
        assert locale.localeconv()["decimal_point"] == ","
        assert quanvex.Crystal(cell, faces).cell == expected
        assert expected[0] == pytest.approx(5.6402)
        in_comma = write_all(crystals, folder / "comma")
    finally:
        locale.setlocale(locale.LC_NUMERIC, before)
        if locpath is None:
            os.environ.pop("LOCPATH", None)
        else:
            os.environ["LOCPATH"] = locpath
    for ours, theirs in zip(written, in_comma):
        assert undated(theirs.read_bytes()) == undated(ours.read_bytes()), theirs.name
