"""The demo file server's pictures: what Ghostscript draws is drawn once and,
with KV_DEMO_CACHE, kept for the next run."""

import os
import shutil
import subprocess
import sys
import tempfile
import unittest
from unittest import mock

SCRIPT = os.environ.get("KV_TESTSERVICE_SCRIPT") or os.path.join(
    os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "testservice", "kvservice.py")
sys.path.insert(0, os.path.dirname(os.path.abspath(SCRIPT)))

import demo_files  # noqa: E402


def files(root):
    """Every file below `root` with its bytes."""
    found = {}
    for folder, _dirs, names in os.walk(root):
        for name in names:
            path = os.path.join(folder, name)
            with open(path, "rb") as f:
                found[os.path.relpath(path, root)] = f.read()
    return found


@unittest.skipUnless(shutil.which("gs"), "Ghostscript (gs) is not installed")
class DemoPicturesTest(unittest.TestCase):
    def lay_out(self, root):
        """The demo's files in `root` as a fresh run lays them out; how many
        times Ghostscript ran."""
        demo_files._drawn.clear()
        runs = []
        real_run = subprocess.run

        def counted(arguments, **kwargs):
            runs.append(arguments)
            return real_run(arguments, **kwargs)

        with mock.patch.object(demo_files.subprocess, "run", counted):
            demo_files.main(root)
            self.assertEqual(demo_files.ad_files(root), [])
            self.assertEqual(demo_files.job_jacket(os.path.join(root, "jacket")), [])
        return len(runs)

    def test_each_picture_is_drawn_once_and_the_next_run_takes_the_kept_one(self):
        with tempfile.TemporaryDirectory() as top:
            cache = os.path.join(top, "cache")
            with mock.patch.dict(os.environ, {"KV_DEMO_CACHE": cache}):
                drawn = self.lay_out(os.path.join(top, "first"))
                kept = sorted(os.listdir(cache))
                again = self.lay_out(os.path.join(top, "second"))
            with mock.patch.dict(os.environ, {"KV_DEMO_CACHE": ""}):
                uncached = self.lay_out(os.path.join(top, "third"))
            # One run for each distinct picture, none for a repeated one, none the next time.
            self.assertEqual(drawn, len(kept))
            self.assertEqual(drawn, uncached)
            self.assertEqual(again, 0)
            first, second, third = (files(os.path.join(top, run)) for run in ("first", "second", "third"))
            self.assertEqual(sorted(first), sorted(second))
            self.assertEqual(sorted(first), sorted(third))
            zipped = [name for name in first if name.endswith(".zip")]
            for name in first:
                if name not in zipped:
                    self.assertEqual(first[name], second[name], name)
            # Pictures of other sizes, colours or kinds are other files.
            for a, b in (("S/Comp/Display/7002/HighRes/7002.jpg", "S/Comp/Display/7003/LowRes/7003.jpg"),
                         ("S/Comp/Display/7002/HighRes/7002.jpg", "S/Comp/Display/7006/HighRes/7006.jpg"),
                         ("S/Previews/A1002.pdf", "S/Output/Display/ProofColor/A1000.pdf")):
                self.assertNotEqual(first[a], first[b], (a, b))
            self.assertTrue(first["S/Comp/Display/7002/HighRes/7002.jpg"].startswith(b"\xff\xd8"))
            self.assertTrue(first["S/Previews/A1002.pdf"].startswith(b"%PDF"))
            # Nothing half written is left in the folder.
            self.assertFalse([name for name in kept if "." in name[65:]])

    def test_a_home_whose_name_is_not_utf8_gets_every_file(self):
        # A Latin-1 "é" in the folder's name: Ghostscript cannot open such a path.
        with tempfile.TemporaryDirectory() as top, mock.patch.dict(os.environ, {"KV_DEMO_CACHE": ""}):
            root = os.path.join(top, os.fsdecode(b"caf\xe9"), "drives")
            self.lay_out(root)
            laid_out = files(root)
            self.assertTrue(laid_out["S/Comp/Display/7002/HighRes/7002.jpg"].startswith(b"\xff\xd8"))
            self.assertTrue(laid_out["S/Previews/A1002.pdf"].startswith(b"%PDF"))
            self.assertTrue(os.path.isdir(os.path.join(root, "S", "Ads", "Classified")))


if __name__ == "__main__":
    unittest.main()
