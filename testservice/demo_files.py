"""Writes the demo components' files onto the demo file server.

Usage: demo_files.py DRIVES_ROOT

DRIVES_ROOT is the folder that stands for the mapped drives (drive S: is its
folder S). Each component of seed_demo.DEMO_COMPONENTS gets its original, its
low-resolution picture and its preview, in the folders the demo groups'
settings give (root, then the id): PNG and text files written here, JPEG
files drawn by Ghostscript when it is installed (else PNG data under the
JPEG name, which the program reads as well), and a DOS EPS file with a TIFF
preview. An archived component's original and preview lie in the archive.
Files already there are kept.
"""

import os
import shutil
import struct
import subprocess
import sys
import zlib

import seed_demo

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


def jpeg(width, height, colour, work):
    """JPEG bytes drawn by Ghostscript; PNG bytes without it."""
    gs = shutil.which("gs")
    if gs:
        r, g, b = (c / 255.0 for c in colour)
        source = os.path.join(work, "draw.ps")
        target = os.path.join(work, "draw.jpg")
        with open(source, "w") as f:
            f.write("1 1 1 setrgbcolor 0 0 %d %d rectfill %.2f %.2f %.2f setrgbcolor %d %d %d %d rectfill "
                    "0 0 0 setrgbcolor 2 setlinewidth 0 0 moveto %d %d lineto stroke showpage\n"
                    % (width, height, r, g, b, width // 6, height // 6, width * 2 // 3, height * 2 // 3,
                       width, height))
        done = subprocess.run([gs, "-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-sDEVICE=jpeg", "-r72",
                               "-g%dx%d" % (width, height), "-sOutputFile=" + target, source],
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL).returncode == 0
        if done and os.path.exists(target):
            with open(target, "rb") as f:
                return f.read()
    return png(width, height, colour)


def put(path, make):
    """Writes make()'s bytes unless the file is there: a file is made (by
    Ghostscript, for JPEG) only when missing, so a later run costs nothing."""
    if os.path.exists(path):
        return
    data = make() if callable(make) else make
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)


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
    work = os.path.join(root, ".demo-work")
    os.makedirs(work, exist_ok=True)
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
                return jpeg(240, 160, colour, work)
            if ext == "eps":
                return eps(240, 160, colour)
            return ("%s\r\nTulips 5.00\r\nRoses 7.50\r\nDaffodils 3.20\r\n" % name).encode()

        def high_res(colour=colour):
            return jpeg(240, 160, colour, work)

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
            put(os.path.join(live, "LowRes", "%d.jpg" % cid), lambda colour=colour: jpeg(96, 64, colour, work))
    # The florist logo was preflighted: its report lies beside its original.
    put(os.path.join(root, "S", "Comp", "Display", "7001", "Original", "7001_Success.log"),
        b"Preflight of component 7001: no problems found.\r\n")
    shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    main(sys.argv[1])
