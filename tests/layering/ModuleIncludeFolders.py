#!/usr/bin/env python3
"""Fails when an engine module's include folder (BUILD/include/<target>/) shows
more than the module's own folder: another folder, or a subfolder of its own
that builds a target of its own (engine/platform/sdk/jni, engine/audio/sdl).
The module could then include what it does not link, and the build would not
stop it.

usage: ModuleIncludeFolders.py PROJECT_ROOT BUILD_DIR TARGET=FOLDER...
"""
import os
import sys
from pathlib import Path


def shown(include: Path) -> list[Path]:
    """Every folder the include folder shows, as project paths, links followed."""
    return [Path(here).relative_to(include) for here, _, _ in os.walk(include, followlinks=True)]


def leaks(root: Path, include: Path, own: Path) -> list[str]:
    found = []
    for path in shown(include):
        if own.is_relative_to(path):
            continue  # the way down to the module's folder
        if not path.is_relative_to(own):
            found.append(f"{path}/, outside {own}/")
        elif path != own and (root / path / "CMakeLists.txt").is_file():
            found.append(f"{path}/, a target of its own")
    return found


def main(root: Path, build: Path, modules: list[str]) -> int:
    bad = []
    for module in modules:
        target, folder = module.split("=", 1)
        include = build / "include" / target
        if not (include / folder).is_dir():
            bad.append(f"{target} has no include folder {include / folder}")
            continue
        bad += [f"{target}'s include folder shows {leak}" for leak in leaks(root, include, Path(folder))]
    for line in bad:
        print(line)
    if bad:
        return 1
    print(f"{len(modules)} module include folders show their own module and nothing else")
    return 0


if __name__ == "__main__":
    if len(sys.argv) < 4:
        print(__doc__.strip().splitlines()[-1])
        sys.exit(2)
    sys.exit(main(Path(sys.argv[1]).resolve(), Path(sys.argv[2]).resolve(), sys.argv[3:]))
