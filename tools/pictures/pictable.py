"""Reading the picture table: which files the program's resources hold."""

import os
import re
from dataclasses import dataclass, field

# State suffixes, longest first so that "up_over" wins over "over".
_SUFFIXES = (
    "up_over", "white", "color", "grey", "over", "down", "up", "on", "off",
    "insDOWN", "delDOWN", "insUP", "delUP", "ins", "del",
)
_NAME = re.compile(r"^(?P<stem>.+?)_(?P<state>%s)(?P<mode>_LM|_DM|DM)?$" % "|".join(_SUFFIXES))


@dataclass
class Picture:
    """One file of the resources, with every table row that names it."""

    path: str            # resource path as the first row spells it
    folder: str          # "icons/toolbars/tools", relative form resolved
    name: str            # file name with extension
    stem: str            # file name without state suffix and extension
    state: str           # state suffix ("" for none): color, white, up, ins...
    mode: str            # "LM", "DM" or "" (a DM stem such as "playDM" sets DM)
    ext: str             # extension in lower case
    rows: list = field(default_factory=list)  # (kind, id) of each row

    @property
    def key(self):
        return (self.folder, self.stem)

    @property
    def resource_name(self):
        """The name inside the resource tree (the path without ":/")."""
        return self.folder + "/" + self.name

    @property
    def dark(self):
        return self.mode == "DM"


@dataclass
class Row:
    kind: str   # bitmap, cursor or picture
    id: int     # None for a picture
    file: bool
    path: str


class TableError(Exception):
    pass


def resource_name(path):
    """":/icons/x.svg" and ":icons/x.svg" both name "icons/x.svg"."""
    if path.startswith(":/"):
        return path[2:]
    if path.startswith(":"):
        return path[1:]
    raise TableError("not a resource path: %r" % path)


def split_name(name):
    base, ext = os.path.splitext(name)
    match = _NAME.match(base)
    if not match:
        stem, state, mode = base, "", ""
    else:
        stem, state, mode = match.group("stem"), match.group("state"), (match.group("mode") or "").lstrip("_")
    if stem.endswith("DM") and not mode:
        mode = "DM"
    return stem, state, mode, ext[1:].lower()


def read_rows(table_path):
    rows = []
    with open(table_path, encoding="utf-8") as table:
        for number, line in enumerate(table, 1):
            line = line.rstrip("\n")
            if not line or line.startswith("#"):
                continue
            cells = line.split("\t")
            if len(cells) != 4:
                raise TableError("%s:%d: expected 4 tab-separated cells" % (table_path, number))
            kind, ident, has_file, path = cells
            if kind not in ("bitmap", "cursor", "picture") or has_file not in ("yes", "no"):
                raise TableError("%s:%d: bad kind or file cell" % (table_path, number))
            if (kind == "picture") != (ident == "-"):
                raise TableError("%s:%d: a picture has no id, a bitmap or cursor has one" % (table_path, number))
            rows.append(Row(kind, None if ident == "-" else int(ident), has_file == "yes", path))
    seen = set()
    for row in rows:
        if row.id is not None:
            if (row.kind, row.id) in seen:
                raise TableError("%s id %d occurs twice" % (row.kind, row.id))
            seen.add((row.kind, row.id))
    return rows


def pictures(rows):
    """The files to ship, in table order, one per resource name."""
    by_name = {}
    flags = {}
    for row in rows:
        name = resource_name(row.path)
        if flags.setdefault(name, row.file) != row.file:
            raise TableError("rows of %s disagree on whether it has a file" % row.path)
        if not row.file:
            continue
        picture = by_name.get(name)
        if picture is None:
            folder, file_name = name.rsplit("/", 1)
            stem, state, mode, ext = split_name(file_name)
            picture = Picture(row.path, folder, file_name, stem, state, mode, ext)
            by_name[name] = picture
        picture.rows.append((row.kind, row.id))
    return list(by_name.values())
