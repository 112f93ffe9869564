"""lumetra-archive on a real Dask scheduler and two worker processes on 127.0.0.1."""

import csv
import json
import os
import shutil
import signal
import socket
import subprocess
import sys
import time

import pytest

from conftest import DEMO_DIR, trace_files

distributed = pytest.importorskip("distributed")
HERE = os.path.dirname(os.path.abspath(__file__))
PYTHON = sys.executable


def _free_port():
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


def _build_archive(root):
    """About 300 copies of the trace files under several names (a nested folder, upper-case
    extensions, spaces and non-ASCII letters), files that are no traces, and other files. Returns
    {path: verdict of the original or "errors"} for every trace file the scan must find."""
    sources = trace_files()
    expected = {}
    verdicts = {}
    from lumetra import check  # the verdicts of the originals, to compare with the copies'
    copies = 0
    round_ = 0
    while copies < 300:
        folder = os.path.join(root, f"site {round_ % 3}", "año 2026" if round_ % 2 else "")
        os.makedirs(folder, exist_ok=True)
        for source in sources:
            stem = os.path.splitext(os.path.basename(source))[0]
            name = f"{stem} #{round_}" + (".SOR" if round_ % 4 == 1 else ".sor")
            target = os.path.join(folder, name)
            shutil.copyfile(source, target)
            verdicts.setdefault(source, check(source)["verdict"])
            expected[target] = verdicts[source]
            copies += 1
        round_ += 1
    with open(os.path.join(DEMO_DIR, "demo-1550.sor"), "rb") as demo:
        head = demo.read(500)
    for name, data in [("cut short.sor", head), ("zeros.sor", b"\x00" * 64), ("empty.SOR", b"")]:
        path = os.path.join(root, "broken", name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as out:
            out.write(data)
        expected[path] = "errors"
    with open(os.path.join(root, "notes.txt"), "w") as other:
        other.write("not a trace")
    return expected


@pytest.fixture
def cluster(tmp_path):
    """A scheduler and two workers (no nannies, so that a stopped worker stays stopped)."""
    port = _free_port()
    address = f"tcp://127.0.0.1:{port}"
    env = {**os.environ, "PYTHONPATH": os.pathsep.join([HERE, os.environ.get("PYTHONPATH", "")])}
    processes = [subprocess.Popen([PYTHON, "-m", "distributed.cli.dask_scheduler", "--host", "127.0.0.1",
                                   "--port", str(port), "--no-dashboard"], env=env,
                                  stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)]
    workers = []
    for _ in range(2):
        worker_port = _free_port()
        workers.append((f"tcp://127.0.0.1:{worker_port}", subprocess.Popen(
            [PYTHON, "-m", "distributed.cli.dask_worker", address, "--host", "127.0.0.1", "--worker-port",
             str(worker_port), "--nthreads", "1", "--no-nanny", "--no-dashboard", "--preload",
             os.path.join(HERE, "slowworker.py")], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)))
    processes += [process for _, process in workers]
    try:
        client = distributed.Client(address, timeout=30)
        client.wait_for_workers(2, timeout=30)
        yield address, client, workers
        client.close()
    finally:
        for process in processes:
            process.kill()
            process.wait()


def _scan(root, out, address, *extra):
    return subprocess.Popen([PYTHON, "-m", "lumetra.archive", "scan", root, "--out", out, "--scheduler", address,
                             "--check", "--analyse", "--per-task", "10", "--no-progress", *extra],
                            stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)


def test_the_installed_program_scans_on_a_local_cluster(tmp_path):
    program = os.environ.get("LUMETRA_ARCHIVE")
    if not program:
        pytest.skip("LUMETRA_ARCHIVE names no lumetra-archive (run through ctest)")
    for source in trace_files()[:3]:
        shutil.copyfile(source, tmp_path / os.path.basename(source))
    out = tmp_path / "results"
    done = subprocess.run([PYTHON, program, "scan", str(tmp_path), "--out", str(out), "--local", "1",
                           "--check", "--no-progress"], capture_output=True, text=True, timeout=120)
    assert done.returncode == 0, done.stderr
    assert len(_rows(out)) == 3


def _rows(out):
    with open(os.path.join(out, "results.jsonl"), encoding="utf-8") as lines:
        return [json.loads(line) for line in lines]


def _row_from_the_module_calls(path, analyse, engine, check):
    """What a row holds, from lumetra.check, lumetra.read and lumetra.analyse one after another."""
    import lumetra
    report = lumetra.check(path)
    row = {"edition": report["edition"], "checksum": report["checksum"]}
    if check:
        row.update(verdict=report["verdict"], findings=len(report["findings"]))
    try:
        traces = lumetra.read(path, group=False)
    except lumetra.FileError as error:
        return {**row, "error": str(error)}
    facts = traces.facts()
    slot = facts["slots"][0]
    events = lumetra.analyse(traces, engine=engine)["slots"][0]["events"] if analyse else slot["events"]
    row.update(supplier=facts["supplier"]["supplierName"], wavelength_nm=slot["wavelengthNm"],
               pulse_ns=facts["condition"]["pulseWidthNs"], range=traces.range, range_unit=traces.length_unit,
               checksum=slot["checksum"], event_count=len(events), error="",
               fiber_length_km=events[-1]["position"] if events else None,
               total_loss_db=events[-1]["cumulativeLoss"] if events else None)
    return row


@pytest.mark.parametrize("engine", ["standard", "enhanced", None])
def test_a_row_holds_what_the_module_calls_give_in_any_order_of_files(tmp_path, engine):
    from lumetra.archivefiles import stat_trace_files
    from lumetra.archivetask import process_files

    broken = tmp_path / "cut short.sor"
    with open(os.path.join(DEMO_DIR, "demo-1550.sor"), "rb") as demo:
        broken.write_bytes(demo.read(500))
    files = stat_trace_files(trace_files() + [str(broken), str(tmp_path / "gone.sor")])
    expected = [_row_from_the_module_calls(file.path, engine is not None, engine or "standard", True)
                for file in files]
    for order in (files, files[::-1]):
        rows = {row["path"]: row for row in process_files(order, engine is not None, engine or "standard", True)}
        assert [{key: rows[file.path][key] for key in row} for file, row in zip(files, expected)] == expected


def test_every_file_once_with_its_verdict_even_when_a_worker_dies(cluster, tmp_path):
    address, client, workers = cluster
    root, out = str(tmp_path / "archive"), str(tmp_path / "results")
    expected = _build_archive(root)

    scan = _scan(root, out, address)
    # Stop the first worker while it holds tasks.
    doomed_address, doomed = workers[0]
    deadline = time.monotonic() + 30
    while not client.processing().get(doomed_address) and time.monotonic() < deadline:
        time.sleep(0.05)
    assert client.processing().get(doomed_address), "the worker never got a task"
    doomed.send_signal(signal.SIGKILL)
    _, errors = scan.communicate(timeout=60)
    assert scan.returncode == 0, errors

    rows = _rows(out)
    paths = [row["path"] for row in rows]
    assert paths == sorted(paths, key=os.fsencode) and len(paths) == len(set(paths))
    assert {row["path"]: row["verdict"] for row in rows} == expected
    for row in rows:
        broken = "broken" in row["path"]
        assert bool(row["error"]) == broken, row
        assert broken or (row["edition"].startswith("issue") and None not in (
            row["event_count"], row["wavelength_nm"], row["pulse_ns"], row["supplier"], row["checksum"]))
    with open(os.path.join(out, "results.csv"), encoding="utf-8", newline="") as table:
        assert [row["path"] for row in csv.DictReader(table)] == paths
    assert "verdict: " in errors and "slowest files:" in errors

    # A second run processes only what changed.
    changed = next(path for path in expected if "broken" not in path)
    os.utime(changed, ns=(1, 1))
    rerun = _scan(root, out, address)
    _, errors = rerun.communicate(timeout=60)
    assert rerun.returncode == 0, errors
    assert f"{len(expected) - 1} done before, 1 to process" in errors
    assert [row["path"] for row in _rows(out)] == paths
