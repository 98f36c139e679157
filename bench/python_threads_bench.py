#!/usr/bin/python3
"""Crystals built, measured and drawn by the quanvex module on one thread and
on several at once. The module lets go of the interpreter's lock while it
builds, measures and writes, so threads work side by side but for the
Python between the calls (numpy's rows, json.loads of measure()).

    PYTHONPATH=build/test/shell bench/python_threads_bench.py [COUNT] [THREADS] [ENDING]

COUNT calls (400) of Crystal(cell, faces), measure() and write() with face
labels, on one thread and then shared among THREADS (2); ENDING is the file
each call writes (svg, the picture for reports; pdf, png, stl, glb, or
net.svg / net.pdf for the paper net). Each run is the best of two.

Beside the wall time it prints the processor time a call takes (all threads
together) and the speed-up a task without locks (hashing, which lets go of
the lock too) gets on this machine at the same moment: on a machine that
other programs keep busy, no program gets its threads' worth.
"""
import hashlib
import os
import random
import sys
import tempfile
import threading
import time

import quanvex
from python_bench import random_crystal

CELL = (4.0, 4.0, 4.0, 90, 90, 90)
TRIALS = 2


def drawing_call(ending):
    """One call: a crystal built from numbers, measured, and written."""
    if ending.startswith("net."):
        options = {"kind": "net"}
    elif ending in ("svg", "pdf", "png"):
        options = {"labels": True}
    else:
        options = {}

    def call(faces, path):
        crystal = quanvex.Crystal(CELL, faces)
        crystal.measure()
        crystal.write(path, **options)
    return call


def timed(work, count, threads):
    """Wall and processor seconds of work(n) for n below count, shared
    among the threads in turn; the best of TRIALS."""
    def share(first):
        for n in range(first, count, threads):
            work(n)

    best = None
    for _ in range(TRIALS):
        workers = [threading.Thread(target=share, args=(t,)) for t in range(threads)]
        wall, processor = time.perf_counter(), time.process_time()
        for worker in workers:
            worker.start()
        for worker in workers:
            worker.join()
        run = (time.perf_counter() - wall, time.process_time() - processor)
        best = run if best is None or run[0] < best[0] else best
    return best


def main():
    count = int(sys.argv[1]) if len(sys.argv) > 1 else 400
    threads = int(sys.argv[2]) if len(sys.argv) > 2 else 2
    ending = sys.argv[3] if len(sys.argv) > 3 else "svg"
    rng = random.Random(7)
    crystals = [random_crystal(rng) for _ in range(count)]
    call = drawing_call(ending)
    block = os.urandom(1 << 20)

    def hashing(n):
        for _ in range(8):
            hashlib.sha256(block).digest()

    with tempfile.TemporaryDirectory() as folder:
        call(crystals[0], os.path.join(folder, "warm." + ending))   # the modules and fonts loaded once
        runs = {}
        for used in (1, threads):
            reference = timed(hashing, count // 4, used)
            drawn = timed(lambda n: call(crystals[n], os.path.join(folder, "%04d.%s" % (n, ending))), count, used)
            runs[used] = drawn, reference
    print("%d calls of Crystal(), measure() and write() (%s), crystals of 26 planes; %d processors"
          % (count, ending, os.cpu_count()))
    for used, ((wall, processor), reference) in runs.items():
        print("%d thread%s  %7.2f ms a call  (processor %6.2f ms)" % (used, " " if used == 1 else "s", 1000 * wall / count,
                                                                     1000 * processor / count))
    (alone, _), (reference_alone, _) = runs[1]
    (together, _), (reference_together, _) = runs[threads]
    print("speed-up on %d threads: %.2fx; hashing, as a measure of the machine now: %.2fx"
          % (threads, alone / together, reference_alone / reference_together))


if __name__ == "__main__":
    main()
