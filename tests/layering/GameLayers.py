#!/usr/bin/env python3
"""Fails when a file under src/ or content/ includes a folder of src/ or
content/ that the layers table of CONVENTIONS.md ("The game's layers") does
not allow it: a screen reached from the rules, a scene header from a
generator. Its own folder and the engine are always allowed; src/ includes
nothing of content/, content/ anything of src/.

usage: GameLayers.py PROJECT_ROOT
"""
import re
import sys
from pathlib import Path

INCLUDE = re.compile(r'^[ \t]*#[ \t]*include[ \t]*"((?:src|content)/[^"]+)"', re.M)
SOURCES = (".h", ".hpp", ".cpp", ".cc")


def read_table(conventions: Path) -> dict[str, set[str]]:
    text = conventions.read_text(encoding="utf-8")
    section = text.split("### The game's layers", 1)
    if len(section) != 2:
        raise SystemExit("CONVENTIONS.md has no section \"The game's layers\"")
    block = re.search(r"```\n(.*?)```", section[1], re.S)
    if not block:
        raise SystemExit("the game's layers section of CONVENTIONS.md has no table")
    table: dict[str, set[str]] = {}
    for line in block.group(1).splitlines()[1:]:  # the first line names the columns
        words = line.split()
        if words:
            table[words[0]] = {w for w in words[1:] if w != "-"}
    return table


def unit_of(name: str, table: dict[str, set[str]]) -> str | None:
    """The table's entry a project path belongs to: its folder under src/ or
    content/, or for a file at the top of one its name without the suffix
    (content/Content for Content.h and Content.cpp)."""
    parts = name.split("/")
    unit = "/".join(parts[:2]) if len(parts) > 2 else name.rsplit(".", 1)[0]
    return unit if unit in table else None


def main(root: Path) -> int:
    table = read_table(root / "CONVENTIONS.md")
    files = sorted(f for top in ("src", "content") for f in (root / top).rglob("*") if f.suffix in SOURCES)
    bad, unlisted = [], set()
    for f in files:
        name = f.relative_to(root).as_posix()
        unit = unit_of(name, table)
        if unit is None:
            unlisted.add(name if name.count("/") == 1 else "/".join(name.split("/")[:2]))
            continue
        for included in INCLUDE.findall(f.read_text(encoding="utf-8", errors="replace")):
            target = unit_of(included, table)
            if target == unit:
                continue
            if unit.startswith("content/") and included.startswith("src/"):
                continue
            if target is None or target not in table[unit]:
                bad.append(f"{name}: includes {included}, which {unit} may not (CONVENTIONS.md, the game's layers)")
    for folder in sorted(unlisted):
        bad.append(f"{folder}: not in the game's layers table of CONVENTIONS.md")
    for line in bad:
        print(line)
    if bad:
        return 1
    print(f"{len(files)} files under src and content keep to the game's layers")
    return 0


if __name__ == "__main__":
    if len(sys.argv) != 2:
        print(__doc__.strip().splitlines()[-1])
        sys.exit(2)
    sys.exit(main(Path(sys.argv[1]).resolve()))
