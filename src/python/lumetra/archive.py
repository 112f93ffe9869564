"""lumetra-archive: checks and analyses every trace file of an archive on a Dask cluster.

    lumetra-archive scan ROOT... --out RESULTS_DIR [--files-from LIST] [--scheduler ADDRESS | --local N]
                    [--analyse [--engine NAME]] [--check] [--force] [--per-task N]

The files are cut into tasks of --per-task files, which the cluster's workers process with the
lumetra module; each file gives one row (lumetra.archivetask.COLUMNS), a file that fails giving
its error text. The rows go to RESULTS_DIR/results.csv and results.jsonl, sorted by path and
rewritten as tasks finish. A second run skips files whose path, size and modification time are
in the results already; --force processes them again.
"""

from __future__ import annotations

import argparse
import os
import sys
import time
from typing import Any, Optional, Sequence

from . import archiveresults
from .archivefiles import list_trace_files, partition, stat_trace_files
from .archivetask import known_engine, process_files

# Rewrite the results at most this often while tasks finish (and once at the end).
_SAVE_EVERY_S = 5.0


def _parser() -> argparse.ArgumentParser:
    parser = argparse.ArgumentParser(prog="lumetra-archive", description=__doc__.split("\n\n")[0])
    commands = parser.add_subparsers(dest="command", required=True)
    scan = commands.add_parser("scan", help="check and analyse the trace files below folders")
    scan.add_argument("roots", nargs="*", metavar="ROOT", help="folders walked for .sor files, or single files")
    scan.add_argument("--files-from", action="append", default=[], metavar="LIST",
                      help="a file naming trace files one a line (repeatable)")
    scan.add_argument("--out", required=True, metavar="RESULTS_DIR", help="folder of results.csv and results.jsonl")
    where = scan.add_mutually_exclusive_group()
    where.add_argument("--scheduler", metavar="ADDRESS", help="a running Dask scheduler, e.g. tcp://host:8786")
    where.add_argument("--local", type=int, metavar="N", help="a local cluster of N worker processes (default 1)")
    scan.add_argument("--analyse", action="store_true", help="run the event analysis on every file")
    scan.add_argument("--engine", metavar="NAME", help="the analysis engine (with --analyse)")
    scan.add_argument("--check", action="store_true", help="record the conformance verdict of every file")
    scan.add_argument("--force", action="store_true", help="process files whose results are current too")
    scan.add_argument("--per-task", type=int, default=250, metavar="N", help="files per task (default 250)")
    scan.add_argument("--no-progress", action="store_true", help="no progress bar")
    return parser


def _connect(options: argparse.Namespace):
    """A client of the named scheduler or of a new local cluster, and the cluster to close."""
    import dask
    from distributed import Client, LocalCluster

    if options.scheduler:
        return Client(options.scheduler), None
    workers = options.local or 1
    if workers < 1:
        raise SystemExit("lumetra-archive: --local needs at least one worker")
    # The workers' sampling profiler feeds only the dashboard, which a local cluster here does not
    # have, and costs them about 5 % of their time.
    dask.config.set({"distributed.worker.profile.enabled": False})
    cluster = LocalCluster(n_workers=workers, threads_per_worker=1, processes=True, dashboard_address=None)
    return Client(cluster), cluster


def _progress(total: int, enabled: bool):
    if not enabled:
        return None
    from tqdm import tqdm

    return tqdm(total=total, unit="file", unit_scale=True, dynamic_ncols=True, file=sys.stderr)


def scan(options: argparse.Namespace) -> int:
    engine = known_engine(options.engine) if options.analyse else known_engine(None)
    if options.engine and not options.analyse:
        raise SystemExit("lumetra-archive: --engine needs --analyse")
    os.makedirs(options.out, exist_ok=True)
    files = stat_trace_files(list_trace_files(options.roots, options.files_from))
    earlier = {} if options.force else archiveresults.read_results(options.out)
    listed = {file.path for file in files}
    # Rows of files that are gone stay out of the results; current rows are kept as they are.
    rows: dict[str, dict[str, Any]] = {}
    todo = []
    for file in files:
        if archiveresults.is_current(earlier.get(file.path), file):
            rows[file.path] = earlier[file.path]
        else:
            todo.append(file)
    print(f"{len(files)} trace files, {len(files) - len(todo)} done before, {len(todo)} to process",
          file=sys.stderr)
    started = time.monotonic()
    if todo:
        _run_tasks(options, todo, engine, rows)
    archiveresults.write_results(options.out, (rows[path] for path in sorted(listed) if path in rows))
    elapsed = time.monotonic() - started
    rate = len(todo) / elapsed if elapsed > 0 else 0.0
    print(archiveresults.summary_text(list(rows.values())), file=sys.stderr)
    print(f"processed {len(todo)} files in {elapsed:.1f} s ({rate:.0f} files/s)", file=sys.stderr)
    return 0


def _run_tasks(options: argparse.Namespace, todo, engine: str, rows: dict[str, dict[str, Any]]) -> None:
    from distributed import as_completed

    client, cluster = _connect(options)
    bar = _progress(len(todo), not options.no_progress)
    try:
        tasks = [client.submit(process_files, batch, options.analyse, engine, options.check, pure=False)
                 for batch in partition(todo, options.per_task)]
        saved = time.monotonic()
        for task in as_completed(tasks):
            done = task.result()
            for row in done:
                rows[row["path"]] = row
            if bar is not None:
                bar.update(len(done))
            if time.monotonic() - saved > _SAVE_EVERY_S:
                archiveresults.write_results(options.out, rows.values())
                saved = time.monotonic()
    finally:
        if bar is not None:
            bar.close()
        client.close()
        if cluster is not None:
            cluster.close()


def main(argv: Optional[Sequence[str]] = None) -> int:
    options = _parser().parse_args(argv)
    if options.command == "scan":
        if not options.roots and not options.files_from:
            raise SystemExit("lumetra-archive scan: name folders or --files-from lists")
        try:
            return scan(options)
        except ValueError as error:
            raise SystemExit(f"lumetra-archive: {error}") from None
    return 2


if __name__ == "__main__":
    sys.exit(main())
