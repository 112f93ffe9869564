"""The work of one archive task on a worker: one result row per file, whatever the file holds."""

from __future__ import annotations

import os
import time
from typing import Any, Optional

import lumetra
from lumetra import _lumetra

from .archivefiles import TraceFile

# The columns of a result row, in the order of the CSV file.
COLUMNS = (
    "path", "size_bytes", "mtime_ns", "edition", "supplier", "wavelength_nm", "pulse_ns", "range",
    "range_unit", "checksum", "verdict", "findings", "event_count", "fiber_length_km", "total_loss_db",
    "seconds", "error",
)


def process_file(file: TraceFile, analyse: bool, engine: str, check: bool) -> dict[str, Any]:
    """The row of one file. Every failure of the file ends in the row's error text.

    The module gathers the facts in one call without the GIL: the container check (edition and
    checksum of any file), the file read alone and, with analyse, its analysis, as lumetra.check,
    lumetra.read(group=False) and lumetra.analyse give them."""
    started = time.perf_counter()
    row: dict[str, Any] = dict.fromkeys(COLUMNS)
    row.update(path=file.path, size_bytes=file.size_bytes, mtime_ns=file.mtime_ns, error="")
    try:
        row.update(_lumetra.archive_row(os.fsencode(file.path), check, engine if analyse else None))
    except Exception as error:  # noqa: BLE001 - a file never fails its task
        row["error"] = f"{type(error).__name__}: {error}"
    row["seconds"] = round(time.perf_counter() - started, 6)
    return row


def process_files(files: list[TraceFile], analyse: bool, engine: str = "standard", check: bool = False,
                  ) -> list[dict[str, Any]]:
    """The rows of a task's files, in their order."""
    return [process_file(file, analyse, engine, check) for file in files]


def known_engine(engine: Optional[str]) -> str:
    """engine, or the default; ValueError for one the module does not have."""
    chosen = engine or lumetra.ENGINES[0]
    if chosen not in lumetra.ENGINES:
        raise ValueError(f"unknown engine {chosen!r} (known: {', '.join(lumetra.ENGINES)})")
    return chosen
