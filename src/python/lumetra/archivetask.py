"""The work of one archive task on a worker: one result row per file, whatever the file holds."""

from __future__ import annotations

import time
from typing import Any, Optional

import lumetra

from .archivefiles import TraceFile

# The columns of a result row, in the order of the CSV file.
COLUMNS = (
    "path", "size_bytes", "mtime_ns", "edition", "supplier", "wavelength_nm", "pulse_ns", "range",
    "range_unit", "checksum", "verdict", "findings", "event_count", "fiber_length_km", "total_loss_db",
    "seconds", "error",
)


def _events_summary(events: list[dict[str, Any]]) -> dict[str, Any]:
    """Event count, and the fiber end's position and cumulative loss (the last event's)."""
    if not events:
        return {"event_count": 0, "fiber_length_km": None, "total_loss_db": None}
    last = events[-1]
    return {"event_count": len(events), "fiber_length_km": last["position"],
            "total_loss_db": last["cumulativeLoss"]}


def process_file(file: TraceFile, analyse: bool, engine: str, check: bool) -> dict[str, Any]:
    """The row of one file. Every failure of the file ends in the row's error text."""
    started = time.perf_counter()
    row: dict[str, Any] = dict.fromkeys(COLUMNS)
    row.update(path=file.path, size_bytes=file.size_bytes, mtime_ns=file.mtime_ns, error="")
    try:
        # The container check is cheap and gives the edition and checksum of any file.
        report = lumetra.check(file.path)
        row.update(edition=report["edition"], checksum=report["checksum"])
        if check:
            row.update(verdict=report["verdict"], findings=len(report["findings"]))
        traces = lumetra.read(file.path, group=False)
        facts = traces.facts()
        slot = facts["slots"][0]
        row.update(supplier=facts["supplier"]["supplierName"], wavelength_nm=slot["wavelengthNm"],
                   pulse_ns=facts["condition"]["pulseWidthNs"], range=traces.range, range_unit=traces.length_unit,
                   checksum=slot["checksum"])
        events = lumetra.analyse(traces, engine=engine)["slots"][0]["events"] if analyse else slot["events"]
        row.update(_events_summary(events))
    except lumetra.FileError as error:
        row["error"] = str(error)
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
