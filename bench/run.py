#!/usr/bin/env python3
"""Printing benchmark: a 6000 x 6000 JPEG as a 12 x 12 cm front insert to PDF, through Sleevit's
printer service and through gLabels' batch renderer on a CD inlet template, side by side.

Usage: bench/run.py BUILD_DIR     (after scripts/deps.sh bench and scripts/build.sh BUILD_DIR)
Prints wall time, peak memory and PDF size of both, the ratios, and whether the targets hold;
exits 1 when one does not.
"""
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile

RUNS = 3
SIDE = 6000
DECODED_BYTES = SIDE * SIDE * 4  # as the program holds it: 32 bits a pixel

GLABELS_DOCUMENT = """<?xml version="1.0"?>
<Glabels-document xmlns="http://glabels.org/xmlns/3.0/">
  <Template brand="PEARL" part="VM-5513-1" size="A4" description="CD inlet (front)">
    <Meta category="label"/>
    <Label-rectangle id="0" width="120mm" height="120mm" round="0mm" x_waste="5mm" y_waste="5mm">
      <Markup-margin size="3.2mm"/>
      <Layout nx="1" ny="1" x0="40mm" y0="10mm" dx="130mm" dy="130mm"/>
    </Label-rectangle>
  </Template>
  <Objects id="0" rotate="False">
    <Object-image x="0mm" y="0mm" w="120mm" h="120mm" src="{picture}" lock_aspect_ratio="False"
                  a0="1" a1="0" a2="0" a3="1" a4="0" a5="0" shadow="False"/>
  </Objects>
</Glabels-document>
"""


def timed(command, env):
    """(wall seconds, peak resident bytes) of one run, as GNU time measures them."""
    result = subprocess.run(["/usr/bin/time", "-f", "BENCH %e %M"] + command, env=env,
                            capture_output=True, text=True)
    if result.returncode != 0:
        sys.exit(f"{command[0]} failed: {result.stderr}")
    wall, kilobytes = re.search(r"BENCH ([0-9.]+) ([0-9]+)", result.stderr).groups()
    return float(wall), int(kilobytes) * 1024


def measure(name, command, pdf, env):
    runs = [timed(command, env) for _ in range(RUNS)]
    return {"name": name, "wall": statistics.median(r[0] for r in runs),
            "rss": max(r[1] for r in runs), "size": os.path.getsize(pdf)}


def embedded_picture(pdf, folder, bench, env):
    """(width, height, PSNR in dB against the source) of the one picture in the PDF."""
    listing = subprocess.run(["pdfimages", "-list", pdf], capture_output=True, text=True,
                             check=True).stdout.splitlines()[2:]
    if len(listing) != 1:
        sys.exit(f"{pdf} holds {len(listing)} pictures, not 1")
    width, height = (int(v) for v in listing[0].split()[3:5])
    subprocess.run(["pdfimages", "-all", pdf, os.path.join(folder, "extracted")], check=True)
    extracted = next(os.path.join(folder, f) for f in os.listdir(folder)
                     if f.startswith("extracted-"))
    psnr = subprocess.run([bench, "psnr", os.path.join(folder, "picture.jpg"), extracted],
                          env=env, capture_output=True, text=True, check=True).stdout
    return width, height, float(psnr)


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    bench = os.path.abspath(os.path.join(sys.argv[1], "bench", "sleevit_bench_print"))
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
    folder = tempfile.mkdtemp(prefix="sleevit-bench-")
    try:
        picture = os.path.join(folder, "picture.jpg")
        subprocess.run([bench, "picture", picture], env=env, check=True, capture_output=True)
        ours_pdf = os.path.join(folder, "sleevit.pdf")
        ours = measure("Sleevit", [bench, "print", picture, ours_pdf], ours_pdf, env)

        document = os.path.join(folder, "insert.glabels")
        with open(document, "w") as out:
            out.write(GLABELS_DOCUMENT.format(picture=picture))
        theirs_pdf = os.path.join(folder, "glabels.pdf")
        theirs = measure("gLabels", ["glabels-3-batch", "-o", theirs_pdf, document], theirs_pdf,
                         env)

        width, height, psnr = embedded_picture(ours_pdf, folder, bench, env)

        print(f"{'':10}{'wall s':>10}{'peak MB':>10}{'PDF MB':>10}")
        for row in (ours, theirs):
            print(f"{row['name']:10}{row['wall']:10.2f}{row['rss'] / 1e6:10.1f}"
                  f"{row['size'] / 1e6:10.2f}")
        ratios = {key: ours[key] / theirs[key] for key in ("wall", "rss", "size")}
        print(f"{'ratio':10}{ratios['wall']:10.2f}{ratios['rss']:10.2f}{ratios['size']:10.2f}")
        print(f"peak memory / decoded picture: {ours['rss'] / DECODED_BYTES:.2f}")
        print(f"picture in Sleevit's PDF: {width} x {height}, PSNR {psnr:.1f} dB")

        targets = {
            "wall time at most 0.2 x gLabels'": ratios["wall"] <= 0.2,
            "peak memory at most 0.5 x gLabels'": ratios["rss"] <= 0.5,
            "peak memory at most 1.5 x the decoded picture": ours["rss"] <= 1.5 * DECODED_BYTES,
            "picture at full resolution": (width, height) == (SIDE, SIDE),
            "PSNR at least 40 dB": psnr >= 40,
        }
        for target, met in targets.items():
            print(f"{'met ' if met else 'MISSED'} {target}")
        return 0 if all(targets.values()) else 1
    finally:
        shutil.rmtree(folder, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
