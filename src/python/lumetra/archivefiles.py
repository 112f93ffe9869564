"""Finding the trace files of an archive and cutting the list into tasks.

Paths are handled as data only: they are listed with os.scandir, never given to a shell, and
names that are not UTF-8 are kept as the file system's bytes (str with surrogate escapes).
"""

from __future__ import annotations

import os
from typing import Iterable, Iterator, NamedTuple


class TraceFile(NamedTuple):
    """A file to process, with what tells whether its results are still current."""

    path: str
    size_bytes: int
    mtime_ns: int


def _is_trace_name(name: str) -> bool:
    return name.lower().endswith(".sor")


def _walk(folder: str, seen_folders: set[tuple[int, int]]) -> Iterator[str]:
    try:
        info = os.stat(folder)
        if (info.st_dev, info.st_ino) in seen_folders:  # a link back up the tree
            return
        seen_folders.add((info.st_dev, info.st_ino))
        with os.scandir(folder) as entries:
            listed = sorted(entries, key=lambda entry: entry.name)
    except OSError:
        return
    for entry in listed:
        try:
            if entry.is_dir():
                yield from _walk(entry.path, seen_folders)
            elif entry.is_file() and _is_trace_name(entry.name):
                yield entry.path
        except OSError:
            continue


def list_trace_files(roots: Iterable[str], file_lists: Iterable[str] = ()) -> list[str]:
    """The .sor files (any case) below each root folder, a root that is a file as it is, and the
    paths named one a line in each file list; absolute, without repeats, sorted."""
    found: set[str] = set()
    seen_folders: set[tuple[int, int]] = set()
    for root in roots:
        if os.path.isdir(root):
            found.update(os.path.abspath(path) for path in _walk(root, seen_folders))
        else:
            found.add(os.path.abspath(root))
    for listing in file_lists:
        with open(listing, encoding="utf-8", errors="surrogateescape") as lines:
            found.update(os.path.abspath(line.rstrip("\r\n")) for line in lines if line.strip())
    return sorted(found)


def stat_trace_files(paths: Iterable[str]) -> list[TraceFile]:
    """Each path with its size and modification time; a file that is gone has -1 for both, so that
    its task reports why."""
    files = []
    for path in paths:
        try:
            info = os.stat(path)
            files.append(TraceFile(path, info.st_size, info.st_mtime_ns))
        except OSError:
            files.append(TraceFile(path, -1, -1))
    return files


def partition(files: list[TraceFile], per_task: int) -> list[list[TraceFile]]:
    """Consecutive slices of at most per_task files."""
    if per_task < 1:
        raise ValueError("a task needs at least one file")
    return [files[start:start + per_task] for start in range(0, len(files), per_task)]
