#!/usr/bin/python3
"""Measure a folder of crystal descriptions, shape files or CIF files on a
Dask cluster and write JSON Lines, one line per file as
`quanvex measure --json` prints it.

    python3 measure_collection.py FOLDER OUT.jsonl                     # a cluster on this machine
    python3 measure_collection.py FOLDER OUT.jsonl --scheduler tcp://host:8786   # a real cluster
    python3 measure_collection.py FOLDER OUT.jsonl --bfdh 5            # structure files' habits

Every worker needs the quanvex module (the Debian package) and the files at
the same path. A file that cannot be measured gives no line; its name and the
program's message are printed on standard error, and the exit code is 2.
"""
import argparse
import os
import sys
import warnings

from dask.distributed import Client, LocalCluster

import quanvex

SOURCES = (".ind", ".shp", ".cif", ".mmcif")


def measure(path, forms=None):
    """(the JSON line, None) or (None, why not)."""
    try:
        crystal = quanvex.read(path, forms=forms if path.lower().endswith((".cif", ".mmcif")) else None)
        return crystal.measure_json(), None
    except (ValueError, OSError) as problem:
        return None, str(problem)


def measure_chunk(paths, forms=None):
    """On a worker: the JSON lines of paths joined in one text, and the
    (path, problem) of those that could not be measured. One text per chunk
    crosses to the client far faster than a list of thousands of lines."""
    lines, problems = [], []
    with warnings.catch_warnings():
        warnings.simplefilter("ignore")
        for path in paths:
            line, problem = measure(path, forms)
            if line is None:
                problems.append((path, problem))
            else:
                lines.append(line + "\n")
    return "".join(lines), problems


def sources_in(folder):
    return sorted(os.path.join(folder, name) for name in os.listdir(folder) if name.lower().endswith(SOURCES))


def measure_collection(folder, output, client, forms=None, chunks=None):
    """Measures every source in folder on the client's cluster into output,
    in the order of their names; gives the (path, problem) of those that
    could not be measured."""
    paths = sources_in(folder)
    workers = max(1, len(client.scheduler_info().get("workers", {})))
    count = max(1, min(len(paths), chunks or 4 * workers))
    size = -(-len(paths) // count) if paths else 1
    futures = client.map(measure_chunk, [paths[at:at + size] for at in range(0, len(paths), size)],
                         forms=forms, pure=False)
    problems = []
    with open(output, "w", encoding="utf-8") as out:
        for future in futures:
            text, chunk_problems = future.result()
            out.write(text)
            problems.extend(chunk_problems)
            future.release()
    return problems


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("folder")
    parser.add_argument("output")
    parser.add_argument("--scheduler", help="the address of a running scheduler; a local cluster if not given")
    parser.add_argument("--workers", type=int, default=os.cpu_count(), help="workers of the local cluster")
    parser.add_argument("--bfdh", type=int, help="measure structure files as the habit of N forms")
    arguments = parser.parse_args()
    if arguments.scheduler:
        client = Client(arguments.scheduler)
    else:
        client = Client(LocalCluster(n_workers=arguments.workers, threads_per_worker=1, processes=True))
    with client:
        problems = measure_collection(arguments.folder, arguments.output, client, arguments.bfdh)
    for path, problem in problems:
        print(f"{path}: {problem}", file=sys.stderr)
    return 2 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
