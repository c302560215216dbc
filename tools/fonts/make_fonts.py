#!/usr/bin/python3
"""Writes the fonts the app draws with into OUT/fonts/: subsets of the Hong
Kong face of the CJK sans (regular, bold) and of the colour emoji font, with
the packages' licence texts beside them.

    make_fonts.py ROOT OUT

The characters kept: ASCII, CJK punctuation, full-width forms, the Big5
symbols and level-1 characters (0xA140-0xC67E) (what a typed name needs), and every
non-ASCII character of the content texts (ROOT/content and OUT), of the
string literals in the app's C++ sources and of tools/sources/.
Same inputs and package versions give byte-identical files.
"""
import os
import re
import shutil
import sys
from pathlib import Path

os.environ.setdefault("SOURCE_DATE_EPOCH", "0")
from fontTools import subset  # noqa: E402
from fontTools.ttLib import TTFont  # noqa: E402

CJK_DIR = Path("/usr/share/fonts/opentype/noto")
EMOJI_FILE = Path("/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf")
HONG_KONG_FACE = 4  # face index in the CJK collections
OUTPUTS = [  # (output name, source file, face)
    ("text-regular.otf", CJK_DIR / "NotoSansCJK-Regular.ttc", HONG_KONG_FACE),
    ("text-bold.otf", CJK_DIR / "NotoSansCJK-Bold.ttc", HONG_KONG_FACE),
]
LICENCES = [
    ("text-fonts.copyright", Path("/usr/share/doc/fonts-noto-cjk/copyright")),
    ("emoji-font.copyright", Path("/usr/share/doc/fonts-noto-color-emoji/copyright")),
]
CODE_FOLDERS = ["app", "platform", "shell", "games", "arbook"]
# The app draws horizontally and picks no language: the HK face's own
# glyphs are what it shows, so vertical forms and other regions' forms go.
DROPPED_FEATURES = {"locl", "valt", "vert", "vkrn", "vpal", "vrt2", "vhal", "vchw"}
DROPPED_TABLES = ["vhea", "vmtx", "VORG"]


def fixed_characters():
    chars = set(range(0x20, 0x7F))
    chars |= set(range(0x3000, 0x3040))  # CJK symbols and punctuation
    chars |= set(range(0xFF00, 0xFFF0))  # half-width and full-width forms
    # Big5: symbols (0xA140-0xA3BF) and level 1 (0xA440-0xC67E); the rest
    # of lead 0xC6 is kana.
    for lead in range(0xA1, 0xC7):
        for trail in list(range(0x40, 0x7F)) + list(range(0xA1, 0xFF)):
            if lead == 0xC6 and trail > 0x7E:
                continue
            try:
                chars |= {ord(c) for c in bytes([lead, trail]).decode("big5")}
            except UnicodeDecodeError:
                pass
    return chars


def text_characters(text):
    return {ord(c) for c in text if ord(c) > 0x7F}


def content_characters(folder):
    chars = set()
    if not folder.is_dir():
        return chars
    for path in sorted(folder.rglob("*")):
        if path.suffix in (".json", ".txt") and "fonts" not in path.relative_to(folder).parts:
            chars |= text_characters(path.read_text(encoding="utf-8"))
    return chars


# An identifier ending just before a quote that makes it a raw string.
RAW_PREFIX = re.compile(r"(?<![A-Za-z0-9_])(u8|u|U|L)?R$")
ESCAPE = re.compile(r"\\(u[0-9A-Fa-f]{4}|U[0-9A-Fa-f]{8}|.)", re.S)


def literal_characters(source):
    """Non-ASCII characters inside the string and character literals of a C++ source."""
    chars = set()
    i, n = 0, len(source)
    while i < n:
        c = source[i]
        if source.startswith("//", i):
            i = source.find("\n", i)
            i = n if i < 0 else i
        elif source.startswith("/*", i):
            i = source.find("*/", i + 2)
            i = n if i < 0 else i + 2
        elif c == '"' and RAW_PREFIX.search(source, max(0, i - 3), i):
            open_paren = source.find("(", i + 1)
            delim = source[i + 1:open_paren]
            end = source.find(")" + delim + '"', open_paren)
            end = n if end < 0 else end
            chars |= text_characters(source[open_paren + 1:end])
            i = end + len(delim) + 2
        elif c == "'" and i > 0 and source[i - 1].isalnum():
            i += 1  # a digit separator (1'000), not a character literal
        elif c in "\"'":
            j = i + 1
            while j < n and source[j] != c and source[j] != "\n":
                j += 2 if source[j] == "\\" else 1
            body = source[i + 1:j]
            chars |= text_characters(body)
            for m in ESCAPE.finditer(body):
                if m.group(1)[0] in "uU" and len(m.group(1)) > 1:
                    code = int(m.group(1)[1:], 16)
                    if code > 0x7F:
                        chars.add(code)
            i = j + 1
        else:
            i += 1
    return chars


def code_characters(root):
    chars = set()
    for folder in CODE_FOLDERS:
        for path in sorted((root / folder).rglob("*")):
            if path.suffix in (".cpp", ".h"):
                chars |= literal_characters(path.read_text(encoding="utf-8"))
    for path in sorted((root / "tools/sources").rglob("*.json")):
        chars |= text_characters(path.read_text(encoding="utf-8"))
    return chars


def write_subset(source, face, unicodes, out, cjk):
    options = subset.Options()
    options.layout_features = [f for f in options.layout_features if f not in DROPPED_FEATURES]
    options.drop_tables = options.drop_tables + DROPPED_TABLES
    options.name_IDs = [0, 1, 2, 3, 4, 5, 6, 13, 14]  # with the licence lines
    options.notdef_outline = cjk  # a missing character shows as a box, not as nothing
    font = TTFont(str(source), fontNumber=face, recalcTimestamp=False, lazy=False)
    subsetter = subset.Subsetter(options=options)
    subsetter.populate(unicodes=sorted(unicodes))
    subsetter.subset(font)
    font.save(str(out))
    font.close()


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    root, out = Path(sys.argv[1]), Path(sys.argv[2])
    for _, src, _ in OUTPUTS:
        if not src.is_file():
            sys.exit(f"make_fonts: {src} is missing (install fonts-noto-cjk)")
    if not EMOJI_FILE.is_file():
        sys.exit(f"make_fonts: {EMOJI_FILE} is missing (install fonts-noto-color-emoji)")
    used = content_characters(root / "content") | content_characters(out) | code_characters(root)
    fonts = out / "fonts"
    if fonts.is_dir():
        shutil.rmtree(fonts)
    fonts.mkdir(parents=True)
    for name, src, face in OUTPUTS:
        write_subset(src, face, fixed_characters() | used, fonts / name, cjk=True)
    write_subset(EMOJI_FILE, 0, used, fonts / "emoji.ttf", cjk=False)
    for name, src in LICENCES:
        shutil.copyfile(src, fonts / name)


if __name__ == "__main__":
    main()
