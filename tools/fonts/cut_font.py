#!/usr/bin/python3
"""Cuts a font down to the characters the game draws (font_chars.py).

The cut keeps the outlines, hinting and layout tables of those characters
and drops every other glyph: the Chinese face falls from 4 MB to the few
dozen characters the texts use. A cut font is a modified version, so its
description says so; --family renames it (a font whose licence reserves
its name may not keep it once modified).

Usage: cut_font.py --chars chars.txt --out OUT.ttf [--family NAME] [--index N] [--above HEX] FONT
  --index  the font's number in a collection (.ttc)
  --above  only the characters past this code point (a face that stands
           behind another one for what it lacks)
"""
import argparse
import pathlib

from fontTools import subset
from fontTools.ttLib import TTFont

# name table IDs: family, unique ID, full name, PostScript name, typographic family.
FAMILY, SUBFAMILY, UNIQUE, FULL, POSTSCRIPT, DESCRIPTION, TYPO_FAMILY, TYPO_SUBFAMILY = 1, 2, 3, 4, 6, 10, 16, 17


def rename(font: TTFont, family: str) -> None:
    names = font["name"]
    style = names.getDebugName(SUBFAMILY) or "Regular"
    for record in list(names.names):
        if record.nameID in (TYPO_FAMILY, TYPO_SUBFAMILY):
            names.removeNames(nameID=record.nameID)
    full = f"{family} {style}"
    for name_id, value in ((FAMILY, family), (UNIQUE, full), (FULL, full),
                           (POSTSCRIPT, f"{family}-{style}".replace(" ", ""))):
        names.removeNames(nameID=name_id)
        names.setName(value, name_id, 3, 1, 0x409)
        names.setName(value, name_id, 1, 0, 0)


def cut(source: str, out: str, chars: str, family: str | None, index: int) -> None:
    options = subset.Options()
    options.font_number = index
    options.layout_features = ["*"]
    options.name_IDs = ["*"]
    options.name_languages = ["*"]
    options.notdef_outline = True
    options.recommended_glyphs = True
    options.drop_tables += ["FFTM"]  # FontForge's time stamps
    font = subset.load_font(source, options)
    original = font["name"].getDebugName(FULL) or pathlib.Path(source).name
    subsetter = subset.Subsetter(options)
    subsetter.populate(text=chars)
    subsetter.subset(font)
    if family:
        rename(font, family)
    notice = f"Cut from {original} to the characters Kelvorin draws; the glyphs kept are unchanged."
    font["name"].removeNames(nameID=DESCRIPTION)
    font["name"].setName(notice, DESCRIPTION, 3, 1, 0x409)
    pathlib.Path(out).parent.mkdir(parents=True, exist_ok=True)
    subset.save_font(font, out, options)


def main() -> None:
    parser = argparse.ArgumentParser()
    parser.add_argument("--chars", required=True)
    parser.add_argument("--out", required=True)
    parser.add_argument("--family")
    parser.add_argument("--index", type=int, default=0)
    parser.add_argument("--above", type=lambda v: int(v, 16), default=0)
    parser.add_argument("font")
    args = parser.parse_args()
    chars = pathlib.Path(args.chars).read_text(encoding="utf-8").replace("\n", "")
    chars = "".join(c for c in chars if ord(c) > args.above)
    cut(args.font, args.out, chars, args.family, args.index)


if __name__ == "__main__":
    main()
