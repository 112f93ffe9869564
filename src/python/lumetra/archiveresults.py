"""The results of an archive scan in RESULTS_DIR: results.csv and results.jsonl, one row per file in
the order of the paths, each file replaced whole (a temporary file renamed over it), so that a
stopped run leaves the last complete results."""

from __future__ import annotations

import collections
import csv
import io
import json
import os
import tempfile
from typing import Any, Iterable

from .archivefiles import TraceFile
from .archivetask import COLUMNS

CSV_NAME = "results.csv"
JSONL_NAME = "results.jsonl"


def _replace_file(folder: str, name: str, text: str) -> None:
    handle, temporary = tempfile.mkstemp(prefix=f".{name}.", dir=folder)
    try:
        with os.fdopen(handle, "w", encoding="utf-8", errors="surrogateescape", newline="") as out:
            out.write(text)
            out.flush()
            os.fsync(out.fileno())
        os.replace(temporary, os.path.join(folder, name))
    except BaseException:
        os.unlink(temporary)
        raise


def _sort_key(row: dict[str, Any]) -> bytes:
    return os.fsencode(row["path"])


def write_results(folder: str, rows: Iterable[dict[str, Any]]) -> None:
    """Writes both files from rows (any order), sorted by the paths' bytes."""
    ordered = sorted(rows, key=_sort_key)
    table = io.StringIO()
    writer = csv.writer(table, lineterminator="\n")
    writer.writerow(COLUMNS)
    writer.writerows(["" if row.get(key) is None else row[key] for key in COLUMNS] for row in ordered)
    _replace_file(folder, CSV_NAME, table.getvalue())
    # ensure_ascii keeps undecodable name bytes (surrogate escapes) as \udcXX, which reads back.
    _replace_file(folder, JSONL_NAME, "".join(json.dumps(row, ensure_ascii=True) + "\n" for row in ordered))


def read_results(folder: str) -> dict[str, dict[str, Any]]:
    """The rows of an earlier run by path; none when there is no readable results file."""
    rows: dict[str, dict[str, Any]] = {}
    try:
        with open(os.path.join(folder, JSONL_NAME), encoding="utf-8") as lines:
            for line in lines:
                try:
                    row = json.loads(line)
                except ValueError:
                    continue  # a line that is not a row is done again
                if isinstance(row, dict) and isinstance(row.get("path"), str):
                    rows[row["path"]] = row
    except FileNotFoundError:
        pass
    return rows


def is_current(row: dict[str, Any] | None, file: TraceFile) -> bool:
    """Whether an earlier row holds the file as it is now (same size and modification time)."""
    return row is not None and row.get("size_bytes") == file.size_bytes and row.get("mtime_ns") == file.mtime_ns


def summary_text(rows: list[dict[str, Any]], slowest: int = 5) -> str:
    """Counts per edition, supplier and verdict, the failed files, and the slowest files."""
    lines = [f"{len(rows)} files"]
    for column in ("edition", "supplier", "verdict"):
        counts = collections.Counter(row.get(column) or "-" for row in rows)
        lines.append(f"{column}: " + ", ".join(f"{name} {count}" for name, count in counts.most_common()))
    failed = sum(1 for row in rows if row.get("error"))
    lines.append(f"failed to read: {failed}")
    timed = sorted((row for row in rows if row.get("seconds") is not None), key=lambda row: -row["seconds"])
    if timed:
        lines.append("slowest files:")
        lines.extend(f"  {row['seconds'] * 1000:.2f} ms  {row['path']!r}"[:200] for row in timed[:slowest])
    return "\n".join(lines)
