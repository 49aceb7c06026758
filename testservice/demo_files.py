"""Writes the demo components' files onto the demo file server.

Usage: demo_files.py DRIVES_ROOT [--ads] [--job-jacket FOLDER]

DRIVES_ROOT is the folder that stands for the mapped drives (drive S: is its
folder S). Each component of seed_demo.DEMO_COMPONENTS gets its original, its
low-resolution picture and its preview, in the folders the demo groups'
settings give (root, then the id): PNG and text files written here, JPEG
files drawn by Ghostscript when it is installed (else PNG data under the
JPEG name, which the program reads as well), and a DOS EPS file with a TIFF
preview. An archived component's original and preview lie in the archive.
Files already there are kept.

--ads adds the files of the demo ads the README's roads use: documents,
versions, final outputs, proofs and e-proofs, previews; their PDF files are
made by Ghostscript (without it they are left out, and the line "Skipped:"
says so). --job-jacket FOLDER puts an outsourcer's job jacket for A1000 into
FOLDER unless one is there.
"""

import argparse
import datetime
import hashlib
import io
import os
import shutil
import struct
import subprocess
import sys
import zipfile
import zlib

import seed_demo
from wholefiles import NotWritten, make_whole, write_whole

GROUP_FOLDERS = {1: "Display", 2: "Classified"}
EXTENSIONS = {1: "eps", 3: "jpg", 5: "png", 6: "txt"}
COLOURS = [(200, 40, 90), (40, 140, 60), (230, 160, 20), (60, 90, 200), (120, 60, 160), (200, 120, 60)]


def pixels(width, height, colour):
    """A picture of a filled square on white with a diagonal stripe."""
    rows = []
    for y in range(height):
        row = bytearray()
        for x in range(width):
            inside = width // 6 <= x < width - width // 6 and height // 6 <= y < height - height // 6
            stripe = abs(x * height // width - y) < max(2, height // 12)
            row += bytes(colour if inside and not stripe else (255, 255, 255) if not stripe else (30, 30, 30))
        rows.append(bytes(row))
    return rows


def png(width, height, colour):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    raw = b"".join(b"\0" + row for row in pixels(width, height, colour))
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b""))


def tiff(width, height, colour):
    """An uncompressed RGB baseline TIFF, little-endian."""
    data = b"".join(pixels(width, height, colour))
    entries = [(256, 3, 1, width), (257, 3, 1, height), (258, 3, 3, 0), (259, 3, 1, 1), (262, 3, 1, 2),
               (273, 4, 1, 0), (277, 3, 1, 3), (278, 3, 1, height), (279, 4, 1, len(data))]
    ifd_size = 2 + 12 * len(entries) + 4
    bits_at = 8 + ifd_size
    data_at = bits_at + 6
    out = bytearray(b"II*\0" + struct.pack("<I", 8) + struct.pack("<H", len(entries)))
    for tag, kind, count, value in entries:
        if tag == 258:
            value = bits_at
        elif tag == 273:
            value = data_at
        if kind == 3 and count == 1:
            out += struct.pack("<HHIHH", tag, kind, count, value, 0)
        else:
            out += struct.pack("<HHII", tag, kind, count, value)
    out += struct.pack("<I", 0) + struct.pack("<HHH", 8, 8, 8) + data
    return bytes(out)


def eps(width, height, colour):
    """A DOS EPS file: binary header, PostScript, TIFF preview."""
    r, g, b = (c / 255.0 for c in colour)
    postscript = ("%%!PS-Adobe-3.0 EPSF-3.0\n%%%%BoundingBox: 0 0 %d %d\n%.2f %.2f %.2f setrgbcolor\n"
                  "%d %d %d %d rectfill\nshowpage\n%%%%EOF\n" % (width, height, r, g, b, width // 6, height // 6,
                                                                   width * 2 // 3, height * 2 // 3)).encode()
    preview = tiff(width, height, colour)
    header = struct.pack("<4sIIIIIIH", b"\xc5\xd0\xd3\xc6", 30, len(postscript), 0, 0, 30 + len(postscript),
                         len(preview), 0xFFFF)
    return header + postscript + preview


# What Ghostscript drew, by what it was asked to draw: its start costs about
# half a second, and the demo asks for the same few pictures many times. Kept
# for the run, and across runs in the folder KV_DEMO_CACHE names when it is
# set (the tests set it to one in their build tree).
_drawn = {}


def draw(gs, arguments, postscript, suffix):
    """The bytes Ghostscript writes for `postscript` with `arguments`, or None
    when it fails. It reads the PostScript from its input and writes to its
    output, never a path: Ghostscript cannot open a file whose path is not
    UTF-8 (a home folder named in Latin-1), where Python can."""
    key = hashlib.sha256(repr((arguments, postscript)).encode()).hexdigest() + suffix
    if key in _drawn:
        return _drawn[key]
    cache = os.environ.get("KV_DEMO_CACHE")
    if cache:
        try:
            with open(os.path.join(cache, key), "rb") as f:
                _drawn[key] = f.read()
            return _drawn[key]
        except OSError:
            pass
    done = subprocess.run([gs] + arguments + ["-sOutputFile=-", "-"], input=postscript.encode(),
                          stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
    if done.returncode != 0 or not done.stdout:
        return None
    data = done.stdout
    _drawn[key] = data
    if cache:
        try:
            os.makedirs(cache, mode=0o700, exist_ok=True)
            # Whole or not at all: tests side by side fill the same folder.
            part = os.path.join(cache, "%s.%d" % (key, os.getpid()))
            with open(part, "wb") as f:
                f.write(data)
            os.replace(part, os.path.join(cache, key))
        except OSError:
            pass
    return data


def jpeg(width, height, colour):
    """JPEG bytes drawn by Ghostscript; PNG bytes without it."""
    gs = shutil.which("gs")
    if gs:
        r, g, b = (c / 255.0 for c in colour)
        postscript = ("1 1 1 setrgbcolor 0 0 %d %d rectfill %.2f %.2f %.2f setrgbcolor %d %d %d %d rectfill "
                      "0 0 0 setrgbcolor 2 setlinewidth 0 0 moveto %d %d lineto stroke showpage\n"
                      % (width, height, r, g, b, width // 6, height // 6, width * 2 // 3, height * 2 // 3,
                         width, height))
        data = draw(gs, ["-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-sDEVICE=jpeg", "-r72",
                         "-g%dx%d" % (width, height)], postscript, ".jpg")
        if data is not None:
            return data
    return png(width, height, colour)


def put(path, make):
    """Writes make()'s bytes unless the file is there: a file is made (by
    Ghostscript, for JPEG) only when missing, so a later run costs nothing.
    It is made whole or not at all: a file cut short by a full disk would
    stand for a made one in every later run."""
    if os.path.exists(path):
        return
    data = make() if callable(make) else make
    os.makedirs(os.path.dirname(path), exist_ok=True)
    make_whole(path, data)


# Internet ads on the file server: W4001-4110 has its Photoshop document and
# a proof in its ad folder (Start Ad opens it, Locate Ad and Restart Ad find
# it); W4001-4111 has none (Start Ad asks for the application). The folder
# pattern of the demo groups gives <root>\<ad number>\<ad number>, the number
# padded with zeros to 13 characters unless leading zeros are removed: both
# forms are written.
INTERNET_AD_FILES = (("Display", "W4001-4110"),)


def internet_ad_files(root):
    for folder, number in INTERNET_AD_FILES:
        for name in (number, number.rjust(13, "0")):
            ad_folder = os.path.join(root, "S", "Ads", folder, name, name)
            put(os.path.join(ad_folder, number + ".psd"), b"8BPS\0\1" + bytes(20))
            put(os.path.join(ad_folder, number + "_PROOF.pdf"), b"%PDF-1.4\n%%EOF\n")


def main(root):
    internet_ad_files(root)
    for index, (cid, name, kind, group, _status, _attribute, file_status, _colour) in \
            enumerate(seed_demo.DEMO_COMPONENTS + (seed_demo.DEMO_COMPONENT_COPY, seed_demo.DEMO_PICKUP_COMPONENT)):
        colour = COLOURS[index % len(COLOURS)]
        ext = EXTENSIONS[kind]
        folder = GROUP_FOLDERS[group]
        live = os.path.join(root, "S", "Comp", folder, str(cid))
        archive = os.path.join(root, "S", "Archive", folder)
        def original(ext=ext, colour=colour, name=name):
            if ext == "png":
                return png(240, 160, colour)
            if ext == "jpg":
                return jpeg(240, 160, colour)
            if ext == "eps":
                return eps(240, 160, colour)
            return ("%s\r\nTulips 5.00\r\nRoses 7.50\r\nDaffodils 3.20\r\n" % name).encode()

        def high_res(colour=colour):
            return jpeg(240, 160, colour)

        if file_status == 1:
            put(os.path.join(archive, "Original", str(cid), "%d.%s" % (cid, ext)), original)
            put(os.path.join(archive, "HighRes", str(cid), "%d.jpg" % cid), high_res)
        else:
            put(os.path.join(live, "Original", "%d.%s" % (cid, ext)), original)
            put(os.path.join(live, "HighRes", "%d.jpg" % cid), high_res)
        # The small picture the lists show: the file itself for pictures, a
        # converted JPEG for EPS; a text file has none (the lists then show
        # the no-preview picture).
        if ext in ("png", "jpg"):
            put(os.path.join(live, "LowRes", "%d.%s" % (cid, ext)), original)
        elif ext == "eps":
            put(os.path.join(live, "LowRes", "%d.jpg" % cid), lambda colour=colour: jpeg(96, 64, colour))
    # The florist logo was preflighted: its report lies beside its original.
    put(os.path.join(root, "S", "Comp", "Display", "7001", "Original", "7001_Success.log"),
        b"Preflight of component 7001: no problems found.\r\n")


# ------------------------------------------------------------ the demo ads' files

DEMO_DIR = os.path.join(os.path.dirname(os.path.abspath(__file__)), "demo")


def demo_preview():
    """A1000's stored preview, which is its e-proof too."""
    with open(os.path.join(DEMO_DIR, "A1000_preview.jpg"), "rb") as f:
        return f.read()


def card_postscript(title, subtitle):
    """A one-page PostScript card in the demo's colours, two lines of text."""
    def quoted(text):
        return "(" + text.replace("\\", "\\\\").replace("(", "\\(").replace(")", "\\)") + ")"
    return ("%%!PS\n<< /PageSize [240 160] >> setpagedevice\n"
            "0.98 0.94 0.84 setrgbcolor 0 0 240 160 rectfill\n"
            "0.55 0.27 0.07 setrgbcolor 8 8 224 144 rectstroke\n"
            "/Helvetica-Bold findfont 20 scalefont setfont 20 105 moveto %s show\n"
            "/Helvetica findfont 13 scalefont setfont 20 70 moveto %s show\nshowpage\n"
            % (quoted(title), quoted(subtitle)))


def pdf(title, subtitle):
    """A PDF of one card page made by Ghostscript; None without it."""
    gs = shutil.which("gs")
    if not gs:
        return None
    return draw(gs, ["-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-sDEVICE=pdfwrite"], card_postscript(title, subtitle),
                ".pdf")


def is_stand_in(path):
    """A one-line stand-in an earlier demo left where a real PDF belongs."""
    with open(path, "rb") as f:
        head = f.read(64)
    return head.startswith(b"%PDF-1.4 demo") and len(head) < 64


def put_pdf(path, title, subtitle, skipped):
    """Writes a real PDF unless one is there (a one-line stand-in is replaced)."""
    if os.path.exists(path) and not is_stand_in(path):
        return
    data = pdf(title, subtitle)
    if data is None:
        skipped.append(os.path.basename(path))
        return
    os.makedirs(os.path.dirname(path), exist_ok=True)
    write_whole(path, data)


# The ad README's Open Ad and Restart Ad road takes, which no other road
# uses: a restart deletes its files. A1000's files serve the roads of the
# e-proof, the job jacket and the proof preview; 0000011008-01, started in
# the Start Ad road, has none, so the entry reads "Start Ad" there.
RESTART_ROAD_AD = "0000011000-01"


def ad_files(root):
    """The demo ads' documents, versions, outputs, proofs and previews."""
    skipped = []
    drive = os.path.join(root, "S")
    display = os.path.join(drive, "Output", "Display")
    for folder in ("Specified", "FinalBW", "FinalColor", "ProofBW", "ProofColor", "EProof", "EProofArchive"):
        os.makedirs(os.path.join(display, folder), exist_ok=True)
    for folder in ("Specified", "FinalColor"):
        os.makedirs(os.path.join(drive, "Output", "Classified", folder), exist_ok=True)

    # The florist's ad: its document and a saved version, for Revert to Version.
    florist = os.path.join(drive, "Ads", "Display", "0000000982-01", "0000000982-01")
    put(os.path.join(florist, "0000000982-01.indd"), b"demo document\n")
    put(os.path.join(florist, "0000000982-01_1", "0000000982-01.indd"), b"demo document, first version\n")

    # The bakery's ad A1000: document, saved version, final output, colour
    # proof, e-proof, and an older output in the archive.
    bakery = os.path.join(drive, "Ads", "Display", "A1000", "A1000")
    put(os.path.join(bakery, "A1000.indd"), b"demo document\n")
    put(os.path.join(bakery, "A1000_1", "A1000.indd"), b"demo document, first version\n")
    put_pdf(os.path.join(bakery, "A1000_Final.pdf"), "Harbour Bakery", "A1000 final output", skipped)
    put_pdf(os.path.join(display, "ProofColor", "A1000.pdf"), "Harbour Bakery", "A1000 colour proof", skipped)
    put(os.path.join(display, "EProof", "A1000.jpg"), demo_preview)
    put_pdf(os.path.join(drive, "Archive", "Display", "A1000", "A1000", "A1000_old.pdf"), "Harbour Bakery",
            "A1000 archived output", skipped)

    # The ad that is opened and restarted: its document, final output and proof.
    number = RESTART_ROAD_AD
    restart = os.path.join(drive, "Ads", "Display", number, number)
    put(os.path.join(restart, number + ".indd"), b"demo document\n")
    put_pdf(os.path.join(restart, number + "_Final.pdf"), "O'Brien Motors", number + " final output", skipped)
    put_pdf(os.path.join(display, "ProofColor", number + ".pdf"), "O'Brien Motors", number + " colour proof",
            skipped)

    # Classified's 0000011001-01 creates its final output itself.
    # The group's ad folder is there whether or not a picture could be drawn:
    # Start Ad of a classified ad makes its own folder inside it.
    classified = os.path.join(drive, "Ads", "Classified", "0000011001-01", "0000011001-01")
    os.makedirs(classified, exist_ok=True)
    if not os.path.exists(os.path.join(classified, "0000011001-01.pdf")):
        put_pdf(os.path.join(classified, "0000011001-01_Final.pdf"), "Smorrebrod Hus", "0000011001-01 final output",
                skipped)

    # A1002's preview in the Classified group's preview folder.
    put_pdf(os.path.join(drive, "Previews", "A1002.pdf"), "Harbour Bakery", "A1002 preview", skipped)
    return skipped


def job_jacket(folder):
    """An outsourcer's job jacket for A1000: its document, a proof, notes and
    a logo, each a file that opens. Kept when one is waiting already."""
    os.makedirs(folder, exist_ok=True)
    waiting = [name for name in os.listdir(folder) if name.startswith("A1000_") and name.endswith(".zip")]
    for name in waiting:
        with zipfile.ZipFile(os.path.join(folder, name)) as z:
            if "A1000/A1000.pdf" not in z.namelist() or len(z.read("A1000/A1000.pdf")) >= 64:
                return []
        os.remove(os.path.join(folder, name))  # an earlier demo's stand-in proof
    proof = pdf("Harbour Bakery", "A1000 proof from the outsourcer")
    if proof is None:
        return ["the job jacket"]
    name = "A1000_" + datetime.date.today().strftime("%m-%d-%Y") + ".zip"
    archive = io.BytesIO()
    with zipfile.ZipFile(archive, "w") as z:
        z.writestr("A1000/A1000.indd", "demo document from the outsourcer\n")
        z.writestr("A1000/A1000.pdf", proof)
        z.writestr("A1000/A1000_notes.txt", "notes from the outsourcer\n")
        z.writestr("A1000/logo.jpg", jpeg(240, 160, (150, 90, 40)))
    # Whole or not at all: the FTP server would offer a cut archive.
    write_whole(os.path.join(folder, name), archive.getvalue())
    return []


if __name__ == "__main__":
    parser = argparse.ArgumentParser(usage=__doc__)
    parser.add_argument("drives")
    parser.add_argument("--ads", action="store_true")
    parser.add_argument("--job-jacket")
    arguments = parser.parse_args()
    missing = []
    # A full disk is told as what it is, not as a traceback.
    try:
        main(arguments.drives)
        if arguments.ads:
            missing += ad_files(arguments.drives)
        if arguments.job_jacket:
            missing += job_jacket(arguments.job_jacket)
    except NotWritten as refused:
        sys.exit(str(refused))
    except OSError as error:
        sys.exit("The demo files could not be made: %s (%s)." % (error.filename or arguments.drives,
                                                                 error.strerror or error))
    if missing:
        print("Skipped: %s: no %s." % ("Ghostscript (gs) is not installed" if not shutil.which("gs")
                                        else "Ghostscript failed", ", ".join(missing)))
