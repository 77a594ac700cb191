#!/usr/bin/env python3
"""Fails when a source of one layer includes a header of a layer above it.

The libraries already refuse most such includes (a layer does not see the Qt modules or the
symbols of the layers above it), but a header that only declares things, or one that is inline
throughout, would slip through a link; this reads every #include line instead.

Each layer lists the folders whose headers it may include, its own included.
"""

import pathlib
import re
import sys

ALLOWED = {
    "text": {"text"},
    "platform": {"text", "platform"},
    "pictures": {"text", "platform", "pictures"},
    "frame": {"text", "platform", "pictures", "assets", "frame"},
    "editor": {"text", "platform", "pictures", "assets", "frame", "editor"},
    "library": {"text", "platform", "pictures", "assets", "frame", "editor", "library"},
    "update": {"text", "platform", "update"},
    "render": {"text", "platform", "pictures", "assets", "frame", "editor", "library", "render"},
    "ui": {"text", "platform", "pictures", "assets", "frame", "ui"},
    "app": {"text", "platform", "pictures", "assets", "frame", "editor", "library", "update",
            "render", "ui", "app", "skin_engine"},
    "skin_engine": {"text", "platform", "skin_engine"},
}

# The project's own headers are included by their path from the repository's root.
INCLUDE = re.compile(r'^\s*#\s*include\s+"([a-z_]+)/[^"]+"', re.MULTILINE)


def violations(root: pathlib.Path):
    for layer, allowed in ALLOWED.items():
        for source in sorted((root / layer).rglob("*")):
            if source.suffix not in {".h", ".cpp"}:
                continue
            text = source.read_text(encoding="utf-8")
            for match in INCLUDE.finditer(text):
                folder = match.group(1)
                if folder not in allowed:
                    line = text.count("\n", 0, match.start()) + 1
                    yield f"{source.relative_to(root)}:{line}: {layer}/ includes {folder}/"


def main() -> int:
    root = pathlib.Path(__file__).resolve().parent.parent
    found = list(violations(root))
    for violation in found:
        print(violation, file=sys.stderr)
    if found:
        print(f"layers: {len(found)} include(s) point up the stack", file=sys.stderr)
        return 1
    print("layers: ok")
    return 0


if __name__ == "__main__":
    sys.exit(main())
