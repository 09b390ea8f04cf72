"""Print (A) of a JPEG photo in the real program, through the real print dialog into a private
CUPS queue: the page that comes out of CUPS holds the photo's own JPEG data, byte for byte, at
its own pixel size.
"""
import os
import shutil
import subprocess
import tempfile

from harness import PrintingHome, Program, check, main
from test_print import LEFT_PRINT, print_page


def test(xserver, built_program):
    folder = tempfile.mkdtemp(prefix="sleevit-jpegprint-")
    photo = os.path.join(folder, "photo.jpg")
    subprocess.run(["convert", "-size", "800x600", "gradient:orange-navy", "-quality", "90",
                    photo], check=True)
    printing = PrintingHome()
    program = Program(xserver, built_program, extra_env=printing.env())
    try:
        window = program.start(photo)
        page = print_page(xserver, window, LEFT_PRINT, printing.cups)
        listing = subprocess.run(["pdfimages", "-list", page.path], capture_output=True,
                                 text=True, check=True).stdout.splitlines()[2:]
        check(len(listing) == 1, f"the page holds {len(listing)} pictures, not 1")
        fields = listing[0].split()
        check((fields[3], fields[4], fields[8]) == ("800", "600", "jpeg"),
              f"the photo is not on the page as its own JPEG data: {listing[0]}")
        extracted = os.path.join(folder, "extracted")
        subprocess.run(["pdfimages", "-j", page.path, extracted], check=True)
        with open(photo, "rb") as source, open(extracted + "-000.jpg", "rb") as printed:
            check(source.read() == printed.read(), "the JPEG data on the page is not the file's")
    finally:
        program.stop()
        printing.stop()
        shutil.rmtree(folder, ignore_errors=True)


if __name__ == "__main__":
    main(test)
