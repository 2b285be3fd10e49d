#!/usr/bin/env python3
"""Fails when a file under bench/ or fuzz/ includes a header under tests/:
what tests and benchmarks both stand on lives in shared/.

usage: SharedNotTests.py PROJECT_ROOT
"""
import re
import sys
from pathlib import Path

INCLUDE = re.compile(r'^[ \t]*#[ \t]*include[ \t]*"(tests/[^"]+)"', re.M)


def main(root: Path) -> int:
    files = sorted(f for folder in ("bench", "fuzz") for f in (root / folder).rglob("*")
                   if f.suffix in (".h", ".cpp"))
    bad = [(f, name) for f in files for name in INCLUDE.findall(f.read_text(encoding="utf-8", errors="replace"))]
    for f, name in bad:
        print(f"{f.relative_to(root)}: includes {name}; move what both use to shared/")
    if bad:
        return 1
    print(f"{len(files)} files under bench and fuzz include nothing under tests")
    return 0


if __name__ == "__main__":
    if len(sys.argv) != 2:
        print(__doc__.strip().splitlines()[-1])
        sys.exit(2)
    sys.exit(main(Path(sys.argv[1]).resolve()))
