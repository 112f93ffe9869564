"""Where the module's tests find the command line, the demo traces and the real instrument files.

CTest sets LUMETRA_CLI, LUMETRA_SOURCE_DIR and LUMETRA_CORPUS_DIR, and PYTHONPATH to the build
tree's package folder."""

import glob
import os
import subprocess

import pytest

SOURCE_DIR = os.environ.get("LUMETRA_SOURCE_DIR", os.path.join(os.path.dirname(__file__), "..", ".."))
DEMO_DIR = os.path.join(SOURCE_DIR, "demo")
CORPUS_DIR = os.environ.get("LUMETRA_CORPUS_DIR", "")


def corpus_files():
    """The real instrument files, read in place; empty where the folder is absent."""
    return sorted(glob.glob(os.path.join(CORPUS_DIR, "*.sor"))) if CORPUS_DIR else []


def demo_files():
    return sorted(glob.glob(os.path.join(DEMO_DIR, "*.sor")))


def trace_files():
    return demo_files() + corpus_files()


@pytest.fixture(scope="session")
def cli():
    """Runs lumetra-cli with arguments; the completed process, output as text."""
    program = os.environ.get("LUMETRA_CLI")
    if not program:
        pytest.skip("LUMETRA_CLI names no lumetra-cli (run through ctest)")

    def run(*arguments, check=True):
        return subprocess.run([program, *arguments], capture_output=True, text=True, check=check,
                              env={**os.environ, "LUMETRA_LANGUAGE": "", "LUMETRA_CODEPAGE": ""})

    return run


@pytest.fixture(scope="session")
def real_files():
    files = corpus_files()
    if not files:
        pytest.skip("the real instrument files are absent")
    return files
