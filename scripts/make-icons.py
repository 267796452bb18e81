#!/usr/bin/env python3
"""Paints the icon sheets in Res/Icons from the drawings in Res/Icons/Sources.

A sheet's JSON description says which icon goes into which cell. The drawing of an icon is the element of the source
whose id is the icon's name without its "bright" or "dark" ending; the ending chooses the ink (`currentColor`).
The sheets are committed, so this runs only when a drawing changes. It needs rsvg-convert (Debian: librsvg2-bin).
"""

import json
import re
import subprocess
from pathlib import Path

ICONS = Path(__file__).resolve().parent.parent / "Res" / "Icons"
ENDING = re.compile(r"[-_](bright|dark)$")
LIGHT_INK = "#e9eef3"
DARK_INK = "#2b3642"


def toolbar_ink(name):
    """Toolbar icons are named for the background that they suit, the menu arrow for its own colour."""
    if name.startswith("arrow"):
        return LIGHT_INK if name.endswith("bright") else DARK_INK
    return LIGHT_INK if name.endswith("dark") else DARK_INK


def navigation_ink(name):
    """The interface tints the bright icons, so they are pure white."""
    return "#ffffff" if name.endswith("bright") else DARK_INK


def paint_sheet(sheet, size, ink):
    source = (ICONS / "Sources" / f"{sheet}.svg").read_text()
    drawings = source[source.index("<style>") : source.rindex("</svg>")]
    cells = []
    for cell in json.loads((ICONS / f"{sheet}.json").read_text())["icons"]:
        name = cell["icon"]
        motif = ENDING.sub("", name)
        if f'id="{motif}"' not in drawings:
            raise SystemExit(f"{sheet}.svg has no drawing for {name}")
        cells.append(f'<use href="#{motif}" x="{cell["x"]}" y="{cell["y"]}" color="{ink(name)}"/>')
    svg = f'<svg xmlns="http://www.w3.org/2000/svg" width="{size}" height="{size}">{drawings}{"".join(cells)}</svg>'
    subprocess.run(["rsvg-convert", "--output", ICONS / f"{sheet}.png"], input=svg.encode(), check=True)


if __name__ == "__main__":
    paint_sheet("VisibilityIcons", 512, toolbar_ink)
    paint_sheet("NavigationIcons", 136, navigation_ink)
