"""Every picture format through the real window: each file is chosen in slot A's file dialog and
printed with Print (A) into a private CUPS queue; the picture on the printed page keeps every one
of its pixels."""
import os
import subprocess

from harness import PrintingHome, Program, check, main
from test_pictureandcover import CLIENT_HEIGHT, IMAGE1, LAYOUT_PREVIEW, print_slot_a

# An odd height, so that any scaling on the way shows, and a different width for each file, so
# that a file that did not load cannot pass for the one before it.
HEIGHT = 203
NAMES = ["Photo.jpg", "art.png", "logo.gif", "scan.bmp", "scan.tiff", "web.webp",
         "IMG_2341.HEIC", "phone.avif"]


def width_of(index):
    return 302 + 2 * index


def make_picture(folder, name, width):
    """Red left half, blue right half, written by ImageMagick in the format of the name."""
    path = os.path.join(folder, name)
    half = f"{width // 2}x{HEIGHT}"
    subprocess.run(["convert", "-size", half, "xc:#e04040", "-size", half, "xc:#4040e0",
                    "+append", "-quality", "95", path], check=True, timeout=120)
    return path


def printed_images(pdf):
    """(width, height) of every picture in the PDF, as pdfimages lists them."""
    listing = subprocess.run(["pdfimages", "-list", pdf], capture_output=True, text=True,
                             check=True).stdout.splitlines()[2:]
    return [(int(fields[3]), int(fields[4])) for fields in (line.split() for line in listing)]


def choose(xserver, window, image1, folder, name):
    left, top, _, _ = xserver.geometry(window)
    xserver.click(window, image1[0] - left + LAYOUT_PREVIEW // 2,
                  image1[1] - top + LAYOUT_PREVIEW // 2)
    dialog = xserver.wait_for_window("Open")
    xserver.type_text(dialog, folder + "/")
    xserver.keys(dialog, "Return")
    xserver.type_text(dialog, name)
    xserver.keys(dialog, "Return")
    xserver.wait_for_no_window("Open")


def test(xserver, built_program):
    printing = PrintingHome(prefix="sleevit-formats-")
    cups = printing.cups
    program = Program(xserver, built_program, extra_env=printing.env())
    try:
        pictures = [make_picture(printing.home, name, width_of(index))
                    for index, name in enumerate(NAMES)]
        window = program.start()
        # Pictures are decoded by the decoder process: the program never loads HEIF's library
        # with its codecs (Qt's own readers it uses for its own pictures).

        def heif_loaded():
            return any("libheif" in path for path in program.mapped_files())
        check(not heif_loaded(), "libheif is loaded at start")
        left, top, _, height = xserver.geometry(window)
        image1 = (left + IMAGE1[0], top + height - CLIENT_HEIGHT + IMAGE1[1])
        for index, path in enumerate(pictures):
            name = os.path.basename(path)
            width = width_of(index)
            # A picture that does not load leaves a message in front, and Print (A) unanswered.
            choose(xserver, window, image1, printing.home, name)
            if os.path.exists(cups.page):
                os.remove(cups.page)
            page = print_slot_a(xserver, window, cups)
            check(page.pages == 1, f"{name}: {page.pages} pages printed, not 1")
            images = printed_images(page.path)
            check(images == [(width, HEIGHT)],
                  f"{name}: the page holds pictures of {images}, not one of {width}x{HEIGHT}")
        check(not heif_loaded(), "libheif was loaded in the program, not the decoder process")
        check(program.process.poll() is None, f"the program ended: {program.output()}")
    finally:
        program.stop()
        printing.stop()


if __name__ == "__main__":
    main(test)
