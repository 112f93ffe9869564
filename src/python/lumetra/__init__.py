"""OTDR trace files (SR-4731 .sor, issue 1 and 2, and legacy containers) for Python.

Lumetra's core reads, checks, converts, analyses and writes trace files; this package hands its
results to Python: samples as NumPy arrays and facts as dictionaries, the same facts as
``lumetra-cli info --json``.

    >>> import lumetra
    >>> traces = lumetra.read("route-1310.sor")
    >>> traces[0].samples            # numpy.uint16, 16,384 levels in 0.001 dB
    >>> traces.facts()["condition"]  # as lumetra-cli info --json prints it
    >>> lumetra.analyse(traces)["slots"][0]["events"]
    >>> lumetra.check("route-1310.sor")["verdict"]

Every call works on its own copy of the core's state and releases the GIL while it reads and
analyses, so threads run side by side. Files that cannot be read raise FileError with the message
lumetra-cli prints; bad arguments raise ValueError. lumetra-archive (lumetra.archive) runs the
same work over whole archives on a Dask cluster.
"""

from __future__ import annotations

import os
from typing import Any, Optional, Sequence

from . import _lumetra
from ._lumetra import ENGINES, FileError, Slot, TraceSet

__all__ = ["read", "analyse", "check", "convert", "FileError", "TraceSet", "Slot", "ENGINES", "__version__"]
__version__ = _lumetra.__version__


def read(path: str | os.PathLike[str], codepage: Optional[str] = None, language: str = "en",
         group: bool = True) -> TraceSet:
    """Loads a trace file as ``lumetra-cli open``/``info`` does and returns its TraceSet.

    path: a .sor file (any case of the extension) or a legacy container.
    codepage: the iconv name of the 8-bit code page of texts inside the file (default by
        language: WINDOWS-1252, GBK for zh-CN, BIG5 for zh-TW).
    language: "en", "zh-CN" or "zh-TW": the language of FileError messages.
    group: True loads the file's wavelength group (x1310.sor with x1550.sor) as the program does;
        False loads the named file alone into slot 0.

    Raises FileError when the file cannot be read, ValueError for an unknown code page or language.
    """
    return _lumetra.read(os.fsencode(path), codepage, language, group)


def analyse(traceset: TraceSet, slot: int = 0, engine: str = "standard",
            thresholds: Optional[Sequence[float]] = None) -> dict[str, Any]:
    """Runs the automatic event analysis on one slot of a copy of traceset.

    Returns the analysed set as ``lumetra-cli analyse --json --slot SLOT`` prints it: the facts
    of ``TraceSet.facts()`` with the slot's events replaced by the analysis's. traceset itself is
    not changed.

    engine: one of ENGINES. thresholds: (loss, return loss, end) in dB, checked as the thresholds
    dialog checks them (loss 0.01..30, return loss 10..60, end 1..30); None keeps the file's.
    Raises ValueError for an empty slot, an unknown engine or refused thresholds. A launch or
    receive fiber that does not fit is reported as a RuntimeWarning.
    """
    return _lumetra.analyse(traceset, slot, engine, None if thresholds is None else list(thresholds))


def check(path: str | os.PathLike[str]) -> dict[str, Any]:
    """The conformance report of one file, as one record of ``lumetra-cli check --json``.

    Keys: path, verdict ("ok", "warnings", "errors"), edition, blocks, missing, unknown,
    checksum and findings (each with severity and text). A file that cannot be read is a report
    with an error, never an exception.
    """
    return _lumetra.check(os.fsencode(path))


def convert(device_path: str | os.PathLike[str], codepage: Optional[str] = None,
            language: str = "en") -> TraceSet:
    """Converts a device file (.otdr) into the .sor file beside it, as ``lumetra-cli convert``
    does, and returns that file's TraceSet. Raises FileError with the reason of a failure."""
    return _lumetra.convert(os.fsencode(device_path), codepage, language)
