#!/usr/bin/env python3
"""Makes the program's pictures and cursors from the picture table.

Configure step (lists only, quick):
    generate.py --table T --qrc F --cpp F --manifest F --outputs F --out DIR
Build step (draws every file):
    generate.py --table T --out DIR --draw --font text=F ...

--qrc writes the resource list (names equal to the resource paths, files
under --out), --cpp the rows of the id-to-path maps, --manifest the canvas
size of every file, --outputs the files the build step writes. Lists are
rewritten only when their text changes, so an unchanged table rebuilds
nothing. The build step writes every file, byte-identically run to run.
"""

import argparse
import os
import sys

# The generator runs from the source tree; keep it free of compiled files.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import canvas  # noqa: E402
import fonts  # noqa: E402
import formats  # noqa: E402
import palette  # noqa: E402
import pictable  # noqa: E402
import recipes  # noqa: E402
from drawing import Drawing  # noqa: E402


def write_if_changed(path, text):
    data = text.encode("utf-8")
    try:
        with open(path, "rb") as existing:
            if existing.read() == data:
                return
    except OSError:
        pass
    os.makedirs(os.path.dirname(os.path.abspath(path)), exist_ok=True)
    with open(path, "wb") as out:
        out.write(data)


def _xml(text):
    return text.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;").replace('"', "&quot;")


def _c_string(text):
    return '"' + text.replace("\\", "\\\\").replace('"', '\\"') + '"'


def qrc_text(pictures, qrc_path, out_dir):
    base = os.path.dirname(os.path.abspath(qrc_path))
    lines = ["<!DOCTYPE RCC>", '<RCC version="1.0">', '<qresource prefix="/">']
    for picture in pictures:
        file_path = os.path.relpath(os.path.join(out_dir, picture.resource_name), base)
        lines.append('  <file alias="%s">%s</file>' % (_xml(picture.resource_name), _xml(file_path)))
    lines += ["</qresource>", "</RCC>", ""]
    return "\n".join(lines)


def cpp_text(rows, table_name):
    out = [
        "// The rows of the bitmap and cursor maps, made by the build from %s." % table_name,
        "",
        '#include "Resources/BitmapResourcePaths.h"',
        "",
        '#include "Mac/MacMFC/GDI/BitmapResources.h"',
        "",
        "#include <iterator>",
        "",
        "namespace ov {",
        "",
        "namespace {",
        "",
        "struct BitmapResourcePathRow {",
        "    UINT id;",
        "    const char* path;",
        "};",
        "",
    ]
    for kind, name in (("bitmap", "kBitmapResourcePathRows"), ("cursor", "kCursorResourcePathRows")):
        out.append("const BitmapResourcePathRow %s[] = {" % name)
        for row in rows:
            if row.kind == kind:
                out.append("    {%d, %s}," % (row.id, _c_string(row.path)))
        out += ["};", ""]
    out += [
        "} // namespace",
        "",
        "void InitBitmapResourcePaths()",
        "{",
        "    BitmapResourcePaths& paths = GetBitmapResourcePaths();",
        "    for (const BitmapResourcePathRow& row : kBitmapResourcePathRows)",
        "        paths.bitmaps.emplace(row.id, row.path);",
        "    for (const BitmapResourcePathRow& row : kCursorResourcePathRows)",
        "        paths.cursors.emplace(row.id, row.path);",
        "}",
        "",
        "} // namespace ov",
        "",
    ]
    return "\n".join(out)


def manifest_text(pictures):
    lines = []
    for picture in pictures:
        width, height = canvas.size_of(picture.folder, picture.stem)
        lines.append("%s\t%d\t%d" % (picture.path, width, height))
    return "\n".join(lines) + "\n"


def draw(picture):
    width, height = canvas.size_of(picture.folder, picture.stem)
    drawing = Drawing(width, height)
    style = palette.style_for(picture.state, picture.mode)
    function = recipes.find(picture.folder, picture.stem)
    if function is None:
        return None
    function(drawing, style, picture)
    writer = formats.WRITERS.get(picture.ext)
    if writer is None:
        raise ValueError("no writer for .%s (%s)" % (picture.ext, picture.path))
    return writer(drawing)


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--table", required=True)
    parser.add_argument("--out", required=True, help="folder of the pictures")
    parser.add_argument("--qrc")
    parser.add_argument("--cpp")
    parser.add_argument("--manifest")
    parser.add_argument("--outputs")
    parser.add_argument("--draw", action="store_true", help="draw every picture")
    parser.add_argument("--font", action="append", default=[], metavar="ROLE=FILE",
                        help="a font file the recipes read, by role (text: labels; notation: the "
                             "notation font; words: the lettering of notation pictures)")
    parser.add_argument("--stamp", help="file touched after a successful run")
    args = parser.parse_args(argv)

    try:
        rows = pictable.read_rows(args.table)
        pictures = pictable.pictures(rows)
    except (OSError, pictable.TableError) as error:
        print("pictures: %s" % error, file=sys.stderr)
        return 1

    if args.qrc:
        write_if_changed(args.qrc, qrc_text(pictures, args.qrc, args.out))
    if args.cpp:
        write_if_changed(args.cpp, cpp_text(rows, os.path.basename(args.table)))
    if args.manifest:
        write_if_changed(args.manifest, manifest_text(pictures))
    if args.outputs:
        write_if_changed(args.outputs, "".join(
            os.path.join(args.out, picture.resource_name) + "\n" for picture in pictures))

    if args.draw:
        for font in args.font:
            role, _, path = font.partition("=")
            fonts.configure(role, path)
        recipes.load_all()
        missing = []
        for picture in pictures:
            data = draw(picture)
            if data is None:
                missing.append(picture.path)
                continue
            target = os.path.join(args.out, picture.resource_name)
            os.makedirs(os.path.dirname(target), exist_ok=True)
            with open(target, "wb") as out:
                out.write(data)
        if missing:
            print("pictures: %d files have no recipe:" % len(missing), file=sys.stderr)
            for path in missing:
                print("  " + path, file=sys.stderr)
            return 1
        if args.stamp:
            with open(args.stamp, "w") as stamp:
                stamp.write("%d\n" % len(pictures))
    return 0


if __name__ == "__main__":
    sys.exit(main())
