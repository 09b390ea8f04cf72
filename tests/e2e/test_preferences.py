"""Edit user cover type 1 in Preferences with the keyboard and save it; after a restart pick it in
slot A's list, print slot A into a private CUPS queue and check the page; Esc discards an edit;
File > Exit with an unsaved edit open in Preferences ends the program at once, asking nothing and
writing nothing."""

from harness import PrintingHome, Program, check, main
from test_pictureandcover import print_slot_a
from test_print import check_slot

OTHER_SECTION = b"[Other]\r\nKeep=this line\r\n"
OLD_SECTION = b"[Sleevit]\r\nCoverTyp1=Old\r\nHandAdded=kept after the entries\r\n"
# Row 1 in tab order: name, height, width, X(A), Y(A), X(B), Y(B), then frame and circle.
TYPED = ["Mini Disc", "12,5", "12,5", "2", "3", "2", "16"]
SAVED = ["CoverTyp1=Mini Disc", "CoverHeight1=12,5", "CoverWidth1=12,5", "CoverXA1=2",
         "CoverYA1=3", "CoverXB1=2", "CoverYB1=16", "CoverRam1=1", "CoverCirkel1=1"]
FIRST_USER_INDEX = 4  # slot A's list: four built-in types, then user types 1 to 5


def section_entries(ini_bytes, name="Sleevit"):
    entries, inside = [], False
    for line in ini_bytes.decode("latin-1").splitlines():
        line = line.strip()
        if line.startswith("["):
            inside = line == f"[{name}]"
        elif inside and line:
            entries.append(line)
    return entries


def save_user_type(xserver, window):
    xserver.keys(window, "alt+f", "p")
    preferences = xserver.wait_for_window("Preferences")
    # The window opens with the focus in user type 1's name.
    xserver.keys(preferences, "ctrl+a")
    xserver.type_text(preferences, TYPED[0])
    for text in TYPED[1:]:
        xserver.keys(preferences, "Tab")
        xserver.type_text(preferences, text)
    xserver.keys(preferences, "Tab", "space", "Tab", "space", "alt+s")
    xserver.wait_for_no_window("Preferences")
    message = xserver.wait_for_window("Information")
    xserver.keys(message, "Return")
    xserver.wait_for_no_window("Information")


def discard_edit(xserver, window):
    """Types a name into Preferences and leaves with Esc."""
    xserver.keys(window, "alt+f", "p")
    preferences = xserver.wait_for_window("Preferences")
    xserver.keys(preferences, "ctrl+a")
    xserver.type_text(preferences, "Discarded")
    xserver.keys(preferences, "Escape")
    xserver.wait_for_no_window("Preferences")


def slot_a_entry(xserver, window, index):
    """Steps slot A's list to the entry at index with the arrow keys, which picks each entry on the
    way, and returns its text."""
    # Down leaves "no entry selected", then Up as often as there are entries reaches the first.
    xserver.keys(window, "Down", *["Up"] * 9, *["Down"] * index)
    return xserver.copied_text(window)


def test(xserver, built_program):
    printing = PrintingHome()
    cups = printing.cups
    program = Program(xserver, built_program, ini_bytes=OTHER_SECTION + OLD_SECTION,
                      extra_env=printing.env())
    try:
        window = program.start()
        save_user_type(xserver, window)
        with open(program.ini_path, "rb") as ini:
            saved = ini.read()
        entries = section_entries(saved)
        check(len(entries) == 46 and entries[:9] == SAVED and entries[44] == "CoverCirkel5=0"
              and entries[45] == "HandAdded=kept after the entries", f"saved section: {entries}")
        check(saved.startswith(OTHER_SECTION), f"other section changed: {saved!r}")

        # The lists keep the names read at start-up until the program starts again.
        entry = slot_a_entry(xserver, window, FIRST_USER_INDEX)
        check(entry == "Old", f"slot A's first user entry is {entry!r} before a restart")
        xserver.keys(window, "alt+f", "x")
        code = program.wait_for_exit()
        check(code == 0, f"program ended with {code}: {program.output()}")

        window = program.start()
        entry = slot_a_entry(xserver, window, FIRST_USER_INDEX)
        check(entry == TYPED[0], f"slot A's first user entry is {entry!r} after a restart")
        page = print_slot_a(xserver, window, cups)
        check(page.pages == 1, f"{page.pages} pages printed, not 1")
        # The saved type: 12,5 cm square at X 2 cm, Y 3 cm, with its frame.
        check_slot(page, "slot A", 2, 3, 12.5)

        # The print kept its printer choice in the file; Esc in Preferences changes nothing more.
        with open(program.ini_path, "rb") as ini:
            printed = ini.read()
        check(b"[Printer choice]" in printed, f"the print kept no printer choice: {printed!r}")
        discard_edit(xserver, window)
        with open(program.ini_path, "rb") as ini:
            check(ini.read() == printed, "Esc in Preferences changed the settings file")

        xserver.keys(window, "alt+f", "p")
        preferences = xserver.wait_for_window("Preferences")
        xserver.keys(preferences, "ctrl+a")
        xserver.type_text(preferences, "Never saved")
        xserver.keys(window, "alt+f", "x")
        code = program.wait_for_exit()
        check(code == 0, f"Exit with unsaved edits ended with {code}: {program.output()}")
        with open(program.ini_path, "rb") as ini:
            check(ini.read() == printed, "Exit saved the edits in Preferences")
    finally:
        program.stop()
        printing.stop()


if __name__ == "__main__":
    main(test)
