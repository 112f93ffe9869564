"""The lumetra module against lumetra-cli: the same facts, samples, analyses, checks and errors."""

import concurrent.futures
import csv
import json
import os
import shutil

import numpy as np
import pytest

import lumetra
from conftest import DEMO_DIR, trace_files

FILES = trace_files()
NAMES = [os.path.basename(path) for path in FILES]


@pytest.mark.parametrize("path", FILES, ids=NAMES)
def test_facts_samples_and_analysis_equal_the_command_line(cli, path):
    traces = lumetra.read(path)
    assert traces.facts() == json.loads(cli("info", "--json", path).stdout)

    samples_csv = os.path.join(os.environ.get("TMPDIR", "/tmp"), f"lumetra-samples-{os.getpid()}.csv")
    try:
        cli("info", path, "--samples", samples_csv)
        with open(samples_csv, encoding="utf-8") as table:
            levels = [round(float(row["level_db"]) * 1000) for row in csv.DictReader(table)]
    finally:
        if os.path.exists(samples_csv):
            os.unlink(samples_csv)
    samples = traces[0].samples
    assert samples.dtype == np.uint16 and samples.shape == (16384,)
    assert samples.tolist() == levels

    for slot in range(len(traces)):
        expected = json.loads(cli("analyse", "--json", "--slot", str(slot), path).stdout)
        assert lumetra.analyse(traces, slot=slot) == expected


def test_slots_show_the_facts_as_arrays_and_dicts():
    traces = lumetra.read(os.path.join(DEMO_DIR, "demo-1310.sor"))
    alone = lumetra.read(os.path.join(DEMO_DIR, "demo-1310.sor"), group=False)
    assert (len(traces), len(alone)) == (2, 1)
    facts = traces.facts()
    for slot, slot_facts in zip(traces.slots, facts["slots"]):
        assert slot.facts == slot_facts
        assert (slot.wavelength_nm, slot.checksum, slot.fiber) == (
            slot_facts["wavelengthNm"], slot_facts["checksum"], slot_facts["fiber"])
        assert slot.spacing_m == slot_facts["sampleSpacing"]
        assert not slot.samples.flags.writeable
        table = slot.events_array
        assert len(table) == len(slot.events) == slot_facts["eventCount"]
        for row, event in zip(table, slot.events):
            assert int(row["sampleIndex"]) == event["sampleIndex"] and float(row["loss"]) == event["loss"]
            assert row["markers"].tolist() == event["markers"]
    assert (traces.condition, traces.supplier, traces.thresholds) == (
        facts["condition"], facts["supplier"], facts["thresholds"])
    # A view keeps its set alive.
    samples = lumetra.read(os.path.join(DEMO_DIR, "demo-1550.sor"))[0].samples
    assert samples.sum() == facts["slots"][1]["samples"]["sum"]


def _write(folder, name, data):
    path = os.path.join(folder, name)
    with open(path, "wb") as out:
        out.write(data)
    return path


def test_a_bad_file_raises_file_error_with_the_command_line_message(cli, tmp_path):
    with open(os.path.join(DEMO_DIR, "demo-1310.sor"), "rb") as demo:
        head = demo.read(300)
    cases = [
        str(tmp_path / "missing.sor"),
        _write(tmp_path, "not-a-trace.txt", b"hello"),
        _write(tmp_path, "cut short.sor", head),
        _write(tmp_path, "garbage.sor", b"\x00" * 40),
        str(tmp_path),
    ]
    for language in ("en", "zh-CN"):
        for path in cases:
            with pytest.raises(lumetra.FileError) as raised:
                lumetra.read(path, language=language)
            printed = cli("info", path, "--language", language, check=False).stderr
            assert str(raised.value) + "\n" == printed.replace("lumetra-cli: ", ""), path
            assert raised.value.detail and raised.value.detail in printed


@pytest.mark.parametrize("call, message", [
    (lambda t: lumetra.analyse(t, engine="turbo"), "unknown engine"),
    (lambda t: lumetra.analyse(t, slot=3), "slot 3 holds no trace"),
    (lambda t: lumetra.analyse(t, thresholds=(0.1, 40)), "thresholds"),
    (lambda t: lumetra.analyse(t, thresholds=(0.1, 99, 10)), "eturn"),
    (lambda t: lumetra.read(os.path.join(DEMO_DIR, "demo-1310.sor"), language="xx"), "unknown language"),
    (lambda t: lumetra.read(os.path.join(DEMO_DIR, "demo-1310.sor"), codepage="NOPE-8"), "unknown code page"),
])
def test_bad_arguments_raise_value_error(call, message):
    traces = lumetra.read(os.path.join(DEMO_DIR, "demo-1310.sor"))
    with pytest.raises(ValueError, match=message):
        call(traces)


def test_check_gives_the_command_line_record(cli, tmp_path):
    broken = _write(tmp_path, "broken.sor", b"\x00" * 40)
    for path in trace_files()[:6] + [broken]:
        printed = json.loads(cli("check", "--json", path, check=False).stdout)
        assert lumetra.check(path) == printed["files"][0]
    assert lumetra.check(broken)["verdict"] == "errors"


def test_save_and_convert_give_sets_that_read_back(tmp_path):
    traces = lumetra.read(os.path.join(DEMO_DIR, "demo-1310.sor"))
    written = traces.save(tmp_path / "copy.sor")
    assert [os.path.basename(path) for path in written] == ["copy-1310.sor", "copy-1550.sor"]
    again = lumetra.read(written[0])
    assert np.array_equal(again[0].samples, traces[0].samples) and again[1].events == traces[1].events
    with pytest.raises(lumetra.FileError):
        traces.save(str(tmp_path / "no-folder" / "x.sor"))

    device = shutil.copy(os.path.join(DEMO_DIR, "demo-connector.otdr"), tmp_path / "connector.otdr")
    converted = lumetra.convert(device)
    assert os.path.exists(tmp_path / "connector.sor") and len(converted) == 1
    assert lumetra.read(tmp_path / "connector.sor").facts()["slots"][0]["samples"] == converted.facts()[
        "slots"][0]["samples"]
    with pytest.raises(lumetra.FileError, match="could not be converted"):
        lumetra.convert(_write(tmp_path, "bad.otdr", b"nothing"))


def _work(path):
    traces = lumetra.read(path)
    return traces.facts(), traces[0].samples.copy(), lumetra.analyse(traces), lumetra.check(path)


def test_threads_give_the_results_of_one():
    files = trace_files() * 3
    alone = [_work(path) for path in files]
    with concurrent.futures.ThreadPoolExecutor(max_workers=4) as pool:
        together = list(pool.map(_work, files))
    for (facts, samples, analysed, report), (facts2, samples2, analysed2, report2) in zip(alone, together):
        assert facts == facts2 and analysed == analysed2 and report == report2
        assert np.array_equal(samples, samples2)

