#!/usr/bin/env python3
"""Fails when a file under src/ or content/ reaches a desktop-only library's
header (SDL, OpenGL, Bullet, SQLite, curl, JNI), by itself or through the
project headers it includes. Those libraries stay behind engine/ and app/,
so the game's own code runs headless in tests and builds for a phone.
With --shared it fails instead when a file under bench/ or fuzz/ includes a
header under tests/: what tests and benchmarks both stand on lives in shared/.

usage: PortableIncludes.py PROJECT_ROOT [--shared]
"""
import re
import sys
from pathlib import Path

DESKTOP_ONLY = re.compile(
    r"^(SDL[^/]*\.h|SDL2/|epoxy/|GL/|GLES\d*/|EGL/|KHR/"
    r"|bt\w+\.h|bullet/|BulletCollision/|BulletDynamics/|LinearMath/"
    r"|sqlite3\.h|curl/|jni\.h|jni_md\.h)")
INCLUDE = re.compile(r'^[ \t]*#[ \t]*include[ \t]*[<"]([^>"]+)[>"]', re.M)
CHECKED = ("src", "content")
SOURCES = (".h", ".hpp", ".cpp", ".cc")


def main(root: Path) -> int:
    chains: dict[Path, list[str] | None] = {}

    def chain_of(path: Path) -> list[str] | None:
        """The include path from `path` to a desktop-only header, or None."""
        if path in chains:
            return chains[path]
        chains[path] = None  # include guards: a cycle reaches nothing new
        for name in INCLUDE.findall(path.read_text(encoding="utf-8", errors="replace")):
            if DESKTOP_ONLY.match(name):
                chains[path] = [name]
                break
            header = root / name  # project includes are rooted at the project
            if header.is_file():
                rest = chain_of(header)
                if rest:
                    chains[path] = [name] + rest
                    break
        return chains[path]

    files = sorted(f for folder in CHECKED for f in (root / folder).rglob("*") if f.suffix in SOURCES)
    bad = [(f, chain_of(f)) for f in files]
    bad = [(f, c) for f, c in bad if c]
    for f, chain in bad:
        print(f"{f.relative_to(root)}: includes {' -> '.join(chain)}")
    if bad:
        print(f"{len(bad)} of {len(files)} files under {' and '.join(CHECKED)} reach a desktop-only header; "
              "reach the platform through an engine header that keeps it hidden")
        return 1
    print(f"{len(files)} files under {' and '.join(CHECKED)} reach no desktop-only header")
    return 0


TEST_HEADER = re.compile(r'^[ \t]*#[ \t]*include[ \t]*"(tests/[^"]+)"', re.M)


def shared_not_tests(root: Path) -> int:
    files = sorted(f for folder in ("bench", "fuzz") for f in (root / folder).rglob("*") if f.suffix in SOURCES)
    bad = [(f, name) for f in files for name in TEST_HEADER.findall(f.read_text(encoding="utf-8", errors="replace"))]
    for f, name in bad:
        print(f"{f.relative_to(root)}: includes {name}; move what both use to shared/")
    if bad:
        return 1
    print(f"{len(files)} files under bench and fuzz include nothing under tests")
    return 0


if __name__ == "__main__":
    if len(sys.argv) not in (2, 3) or (len(sys.argv) == 3 and sys.argv[2] != "--shared"):
        print(__doc__.strip().splitlines()[-1])
        sys.exit(2)
    check = shared_not_tests if len(sys.argv) == 3 else main
    sys.exit(check(Path(sys.argv[1]).resolve()))
