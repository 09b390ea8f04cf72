"""A settings file that a Windows editor saved as "Unicode" (UTF-16 LE with a byte-order mark), with
a comment and another program's key inside [Sleevit]: the program reads it, an edit is saved from
Preferences with the keyboard, and the file stays UTF-16 LE with CR LF line endings, the comment
and the other key after the 45 entries and every byte outside the section as it was."""
from harness import Program, check, main
from test_preferences import FIRST_USER_INDEX, slot_a_entry

BOM = b"\xff\xfe"
BEFORE = "[Other]\r\nKeep=grön\r\n\r\n"
SECTION = ("[Sleevit]\r\n; Edited in Notepad\r\nCoverTyp1=Blå €\r\nOther.Program=ж\r\n"
           "CoverHeight1=10\r\n")
AFTER = "\r\n[Later]\r\nZ=😀\r\n"
STEMS = ["CoverTyp", "CoverHeight", "CoverWidth", "CoverXA", "CoverYA", "CoverXB", "CoverYB",
         "CoverRam", "CoverCirkel"]


def utf16(text):
    return text.encode("utf-16-le")


def test(xserver, built_program):
    program = Program(xserver, built_program, ini_bytes=BOM + utf16(BEFORE + SECTION + AFTER))
    try:
        window = program.start()
        entry = slot_a_entry(xserver, window, FIRST_USER_INDEX)
        check(entry == "Blå €", f"slot A's first user entry is {entry!r}")

        xserver.keys(window, "alt+f", "p")
        preferences = xserver.wait_for_window("Preferences")
        # The focus starts in user type 1's name; its height is the next field.
        name = xserver.copied_text(preferences)
        check(name == "Blå €", f"user type 1's name shows as {name!r}")
        xserver.keys(preferences, "Tab", "ctrl+a")
        xserver.type_text(preferences, "12,5")
        xserver.keys(preferences, "alt+s")
        xserver.wait_for_no_window("Preferences")
        message = xserver.wait_for_window("Information")
        xserver.keys(message, "Return")
        xserver.wait_for_no_window("Information")

        with open(program.ini_path, "rb") as ini:
            saved = ini.read()
        check(saved.startswith(BOM + utf16(BEFORE)), f"start of the file changed: {saved[:80]!r}")
        check(saved.endswith(utf16(AFTER)), f"end of the file changed: {saved[-80:]!r}")
        text = saved[len(BOM):].decode("utf-16-le")
        check(text.count("\n") == text.count("\r\n"), "a line does not end with CR LF")
        lines = text[len(BEFORE):len(text) - len(AFTER)].split("\r\n")
        keys = [f"{stem}{n}" for n in range(1, 6) for stem in STEMS]
        check(lines[0] == "[Sleevit]" and [line.split("=")[0] for line in lines[1:46]] == keys,
              f"saved section: {lines}")
        check(lines[1:3] == ["CoverTyp1=Blå €", "CoverHeight1=12,5"], f"saved row 1: {lines[1:10]}")
        check(lines[46:] == ["; Edited in Notepad", "Other.Program=ж", ""],
              f"lines after the entries: {lines[46:]}")
    finally:
        program.stop()


if __name__ == "__main__":
    main(test)
