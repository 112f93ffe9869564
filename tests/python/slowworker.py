"""Preloaded into the archive test's Dask workers: each file takes 20 ms longer, so that a worker
can be stopped while it holds tasks. Dask may run a preload more than once; the file is slowed once."""

import time

import lumetra.archivetask as archivetask

if not getattr(archivetask.process_file, "slowed", False):
    _process_file = archivetask.process_file

    def _slowly(*arguments, **keywords):
        time.sleep(0.02)
        return _process_file(*arguments, **keywords)

    _slowly.slowed = True
    archivetask.process_file = _slowly
