#!/usr/bin/env python3
"""Writes src/pc/card_fonts.cpp, the emulated cards' character generator fonts, from the VGA
console fonts of Debian's console-setup-linux package (see src/pc/CARD_FONTS.md).

    scripts/make_card_fonts.py [FONT_DIRECTORY] [OUTPUT]

Each font's Unicode table places its glyphs in the PC's code page 437 order. A character is taken
from the first font of the list that has a glyph of its own for it (the first character of the
glyph's entry in the table), else from the first whose glyph for it is no other code page 437
character's: console fonts often draw a character they lack with the glyph of a similar one (the
double-line box corners with the single-line ones). Characters that no font draws so stay blank
and are named on standard error.
"""

import gzip
import os
import struct
import subprocess
import sys

PACKAGE = "console-setup-linux"

# The fonts of each glyph height, in order of preference.
FONTS = {
    16: ["Uni2-VGA16", "FullGreek-VGA16", "FullCyrSlav-VGA16", "Lat15-VGA16"],
    14: ["Uni2-VGA14", "FullGreek-VGA14", "FullCyrSlav-VGA14", "Lat15-VGA14"],
    8: ["Uni2-VGA8", "FullGreek-VGA8", "FullCyrSlav-VGA8", "Lat15-VGA8"],
}

# Characters that every font of a height draws with a wrong glyph: the 14-row pilcrow is blank,
# and the 8-row alpha, Gamma, Theta, Omega and phi are copies of the sharp s, the box pieces
# "├", "╚" and "┘" and the division sign. They stay blank.
FLAWED = {14: "\u00b6", 8: "\u03b1\u0393\u0398\u03a9\u03c6"}

# Code page 437: the graphic characters of the codes 0x01 to 0x1F and 0x7F, then Python's table.
LOW_GRAPHICS = (
    "\u263a\u263b\u2665\u2666\u2663\u2660\u2022\u25d8\u25cb\u25d9\u2642\u2640\u266a\u266b\u263c"
    "\u25ba\u25c4\u2195\u203c\u00b6\u00a7\u25ac\u21a8\u2191\u2193\u2192\u2190\u221f\u2194\u25b2"
    "\u25bc"
)
CP437 = " " + LOW_GRAPHICS + bytes(range(0x20, 0x7F)).decode("cp437") + "\u2302" + \
    bytes(range(0x80, 0x100)).decode("cp437")
assert len(CP437) == 256

# Other Unicode characters that fonts use for a code page 437 character.
ALTERNATIVES = {0x25BA: [0x25B6, 0x25B8], 0x25C4: [0x25C0, 0x25C2], 0x00A0: [0x0020]}


class Font:
    def __init__(self, path):
        data = gzip.open(path).read() if path.endswith(".gz") else open(path, "rb").read()
        self.name = os.path.basename(path).split(".")[0]
        self.table = {}  # character code -> glyph
        self.first = {}  # glyph -> the first character code of its entry, whose glyph it is
        if data[:2] == b"\x36\x04":
            mode, self.height = data[2], data[3]
            count = 512 if mode & 1 else 256
            self.width, size, start = 8, self.height, 4
            self.glyphs = [data[start + i * size:start + (i + 1) * size] for i in range(count)]
            if mode & 2:
                self.read_psf1_table(data, start + count * size, count)
        elif data[:4] == b"\x72\xb5\x4a\x86":
            _, _, header, flags, count, size, self.height, self.width = struct.unpack_from(
                "<8I", data)
            if self.width != 8:
                raise SystemExit(f"{path}: glyphs {self.width} dots wide, not 8")
            self.glyphs = [data[header + i * size:header + (i + 1) * size] for i in range(count)]
            if flags & 1:
                self.read_psf2_table(data[header + count * size:].decode("utf-8", "replace"))
        else:
            raise SystemExit(f"{path}: not a PSF font")

    def read_psf1_table(self, data, offset, count):
        for glyph in range(count):
            in_sequence = False
            while True:
                (code,) = struct.unpack_from("<H", data, offset)
                offset += 2
                if code == 0xFFFF:
                    break
                if code == 0xFFFE:
                    in_sequence = True
                elif not in_sequence:
                    self.table.setdefault(code, glyph)
                    self.first.setdefault(glyph, code)

    def read_psf2_table(self, text):
        for glyph, entry in enumerate(text.split("\uffff")[: len(self.glyphs)]):
            for character in entry.split("\ufffe")[0]:
                self.table.setdefault(ord(character), glyph)
                self.first.setdefault(glyph, ord(character))

    def glyph_index(self, character):
        for code in [ord(character)] + ALTERNATIVES.get(ord(character), []):
            if code in self.table:
                return self.table[code]
        return None


def choose_glyphs(fonts, flawed):
    """The 256 glyphs in code page 437 order, and the codes left blank."""
    chosen, missing = [], []
    for code, character in enumerate(CP437):
        own, borrowed = [], []
        for font in fonts if character not in flawed else []:
            index = font.glyph_index(character)
            if index is None:
                continue
            if font.first.get(index) == ord(character):
                own.append(font.glyphs[index])
            elif not any(font.glyph_index(other) == index for other in CP437 if other != character):
                borrowed.append(font.glyphs[index])
        if own or borrowed:
            chosen.append((own + borrowed)[0])
        else:
            missing.append(code)
            chosen.append(bytes(fonts[0].height))
    return chosen, missing


def package_version():
    try:
        return subprocess.run(["dpkg-query", "-W", "-f=${Version}", PACKAGE], check=True,
                              capture_output=True, text=True).stdout.strip()
    except (OSError, subprocess.CalledProcessError):
        return "unknown"


def describe(code):
    character = CP437[code]
    if code == 0 or not character.isprintable() or character.isspace() or character == "\\":
        return f"0x{code:02X}"
    return f"0x{code:02X} {character}"


def main():
    directory = sys.argv[1] if len(sys.argv) > 1 else "/usr/share/consolefonts"
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    output = sys.argv[2] if len(sys.argv) > 2 else os.path.join(root, "src/pc/card_fonts.cpp")
    lines = [
        "// The emulated cards' character generator fonts: 256 glyphs in the PC's code page 437"
        " order,",
        "// 8 dots wide, a byte a row. Written by scripts/make_card_fonts.py from the VGA console"
        " fonts of",
        f"// Debian's {PACKAGE} {package_version()} (see src/pc/CARD_FONTS.md); do not edit.",
        '#include "pc/card_fonts.h"',
        "",
        "namespace {",
        "",
        "// clang-format off",
    ]
    for height, names in FONTS.items():
        fonts = [Font(os.path.join(directory, name + ".psf.gz")) for name in names]
        for font in fonts:
            if font.height != height:
                raise SystemExit(f"{font.name}: glyphs {font.height} rows high, not {height}")
        glyphs, missing = choose_glyphs(fonts, FLAWED.get(height, ""))
        if missing:
            print(f"8x{height}: blank for want of a glyph: " + ", ".join(describe(c) for c in missing),
                  file=sys.stderr)
        lines.append(f"// From {', '.join(names)}.")
        lines.append(f"constexpr std::uint8_t kGlyphs8x{height}[256 * {height}] = {{")
        for code, glyph in enumerate(glyphs):
            row = ",".join(f"0x{b:02X}" for b in glyph)
            lines.append(f"    {row},  // {describe(code)}")
        lines.append("};")
        lines.append("")
    lines[-1:] = ["// clang-format on", "", "}  // namespace", ""]
    for height in FONTS:
        lines.append(f"const CardFont kCardFont8x{height}{{{height}, kGlyphs8x{height}}};")
    with open(output + ".tmp", "w", encoding="utf-8") as out:
        out.write("\n".join(lines) + "\n")
    os.replace(output + ".tmp", output)


if __name__ == "__main__":
    main()
