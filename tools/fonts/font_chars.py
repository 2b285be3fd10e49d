#!/usr/bin/python3
"""The characters the game can draw, for cutting its fonts down to them.

Every character of the localization table, every character inside a string
literal of the game's sources (texts code writes, like "+N" or a log line),
and the printable ASCII and Latin-1 ranges (numbers, and a name or message
that comes from outside). The file is rewritten only when the set changes,
so the fonts are cut again only then.

Usage: font_chars.py --out chars.txt --table localization.csv SOURCE...
"""
import argparse
import pathlib
import re

# A C++ string literal, u8 or not; the escapes inside it stay as written
# (they are ASCII, which is kept whole anyway).
LITERAL = re.compile(r'"(?:[^"\\\n]|\\.)*"')


def characters(table: str, sources: list[str]) -> set[str]:
    chars = {chr(c) for c in range(0x20, 0x7F)} | {chr(c) for c in range(0xA0, 0x100)}
    chars.add("\ufffd")  # what a malformed byte is drawn as
    chars |= set(table)
    for source in sources:
        for literal in LITERAL.findall(source):
            chars |= set(literal)
    return {c for c in chars if c >= " "}


def main() -> None:
    parser = argparse.ArgumentParser()
    parser.add_argument("--out", required=True)
    parser.add_argument("--table", required=True)
    parser.add_argument("sources", nargs="*")
    args = parser.parse_args()
    table = pathlib.Path(args.table).read_text(encoding="utf-8")
    sources = [pathlib.Path(s).read_text(encoding="utf-8") for s in args.sources]
    text = "".join(sorted(characters(table, sources))) + "\n"
    out = pathlib.Path(args.out)
    if not out.exists() or out.read_text(encoding="utf-8") != text:
        out.parent.mkdir(parents=True, exist_ok=True)
        out.write_text(text, encoding="utf-8")


if __name__ == "__main__":
    main()
