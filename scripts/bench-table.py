#!/usr/bin/env python3
"""bench-table.py FOLDER CORES LOAD_BEFORE LOAD_AFTER: the table of ratios from the benchmarks' JSON files in FOLDER.

Every ratio sets two figures of one run against each other. A linearity ratio is the time of one item at the largest
size over that at the smallest: 1 is linear, and more than 1 grows faster than the size.
"""

import json
import pathlib
import sys

UNIT_SECONDS = {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}


def runs(folder, bench):
    """The runs of one benchmark program, by the name of the run."""
    path = folder / f"{bench}.json"
    if not path.exists():
        return {}, {}
    data = json.loads(path.read_text())
    found = {b["run_name"]: b for b in data["benchmarks"] if b.get("run_type") == "iteration"}
    # Of repeated runs the median stands for them all, its counters included; but of the peaks of memory the largest,
    # since later runs in a process find memory that it already holds.
    found.update({b["run_name"]: b for b in data["benchmarks"] if b.get("aggregate_name") == "median"})
    for b in data["benchmarks"]:
        if b.get("run_type") == "iteration" and "peak_MB" in b:
            found[b["run_name"]] = dict(found[b["run_name"]], peak_MB=max(found[b["run_name"]]["peak_MB"], b["peak_MB"]))
    context = data["context"]
    context["label"] = next((b["label"] for b in data["benchmarks"] if b.get("label")), None)
    return found, context


def seconds(run):
    return run["real_time"] * UNIT_SECONDS[run["time_unit"]]


def linearity(found, family):
    """Time per item at the largest size over that at the smallest, and the two sizes."""
    sized = []
    for name, run in found.items():
        parts = name.split("/")
        if parts[0] == family and len(parts) > 1 and parts[1].isdigit():
            sized.append((int(parts[1]), seconds(run)))
    if len(sized) < 2:
        return None
    sized.sort()
    (small, smallTime), (large, largeTime) = sized[0], sized[-1]
    return (largeTime / large) / (smallTime / small), small, large


def time_of(found, name):
    """The seconds of the first run of that name."""
    run = next((run for run_name, run in found.items() if run_name.startswith(name + "/")), None)
    return seconds(run) if run else None


def counter(found, name, key):
    for run_name, run in found.items():
        if run_name.startswith(name + "/") and key in run:
            return run[key]
    return None


def main():
    folder = pathlib.Path(sys.argv[1])
    cores, loadBefore, loadAfter = sys.argv[2], sys.argv[3], sys.argv[4]
    rows = []

    def row(job, measure, value, target, fmt="{:.2f}"):
        shown = "absent" if value is None else fmt.format(value)
        rows.append((job, measure, shown, target))

    def linear_row(job, found, family, what):
        result = linearity(found, family)
        if result is None:
            row(job, f"time per {what}, largest over smallest", None, "about 1 (linear)")
            return
        ratio, small, large = result
        row(job, f"time per {what} at {large:,} over {small:,}", ratio, "about 1 (linear)")

    stl, _ = runs(folder, "stl")
    linear_row("STL, binary: read and weld", stl, "ReadAndWeld<Binary>", "triangle")
    linear_row("STL, ASCII: read and weld", stl, "ReadAndWeld<Ascii>", "triangle")

    toolpath, _ = runs(folder, "toolpath")
    linear_row("Toolpath: take over and convert", toolpath, "TakeOverAndConvert", "move")

    finishing, context = runs(folder, "finishing")
    small, large = "Finishing/5000", "Finishing/50000"
    cut5, cut50 = time_of(finishing, small), time_of(finishing, large)
    row("Cut (code 17)", "cut / floor at 50,000 moves", counter(finishing, large, "cut/floor"), "at most 4")
    row("Cut (code 17)", "cut / floor at 5,000 moves", counter(finishing, small, "cut/floor"), "")
    row("Cut (code 17)", "time per move at 50,000 over 5,000",
        cut50 / 50000 / (cut5 / 5000) if cut5 and cut50 else None, "at most 1 (linear)")
    row("Cut (code 17)", "peak MB above an empty view, 50,000 moves", counter(finishing, large, "peak_MB"),
        "under 600", "{:.0f}")
    exact5, exact50 = counter(finishing, small, "exact_s"), counter(finishing, large, "exact_s")
    row("Exact model (code 15)", "50,000 moves over 5,000", exact50 / exact5 if exact5 and exact50 else None,
        "under 3")
    row("Exact model (code 15)", "exact model / cut at 5,000 moves", counter(finishing, small, "exact/cut"),
        "at most 10")
    row("Exact model (code 15)", "exact model / cut at 50,000 moves", counter(finishing, large, "exact/cut"), "")
    row("Collision run (code 2)", "collision run / cut at 5,000 moves", counter(finishing, small, "collision/cut"), "")
    row("Collision run (code 2)", "collision run / cut at 50,000 moves", counter(finishing, large, "collision/cut"),
        "")
    playback, _ = runs(folder, "playback")
    for moves in ("5000", "50000"):
        row("Still frame of the cut stock", f"still frame / floor, {int(moves):,} moves",
            counter(playback, f"Playing/{moves}", "still/floor"), "at most 1.5")
    for moves in ("5000", "50000"):
        row("Frames while playing", f"playing / still frame of the cut stock, {int(moves):,} moves",
            counter(playback, f"Playing/{moves}", "playing/still"), "at most 2")
    partfield, _ = runs(folder, "partfield")
    coarse, fine = time_of(partfield, "BuildField/1"), time_of(partfield, "BuildField/64")
    triangles = counter(partfield, "BuildField/64", "triangles")
    row("Part field", f"build for {triangles or 0:,.0f} triangles over that for 12", fine / coarse if coarse and fine else None,
        "")
    deviations = time_of(partfield, "FarDeviations")
    row("Part field", "deviations of 2^20 far points / build for 12 triangles",
        deviations / coarse if deviations and coarse else None, "")

    widths = [max(len(r[i]) for r in rows + [("Job", "Ratio", "Measured", "Target")]) for i in range(4)]
    line = lambda cells: "| " + " | ".join(c.ljust(w) for c, w in zip(cells, widths)) + " |"
    print(line(("Job", "Ratio", "Measured", "Target")))
    print("|" + "|".join("-" * (w + 2) for w in widths) + "|")
    for r in rows:
        print(line(r))

    print()
    renderer = context.get("label") if finishing else None
    print(f"Renderer: {renderer or 'unknown'}")
    print(f"Load average of {cores} cores: {loadBefore} before, {loadAfter} after")
    stages = {}
    for moves, name in (("5,000", small), ("50,000", large)):
        run = next((r for n, r in finishing.items() if n.startswith(name + "/")), None)
        if run:
            stages[moves] = {k[:-2]: v for k, v in run.items() if k[0].isupper() and k.endswith("_s")}
    for moves, by_stage in stages.items():
        shown = ", ".join(f"{stage} {time:.2f} s" for stage, time in sorted(by_stage.items()))
        print(f"Exact model at {moves} moves, by stage: {shown}")
    for moves, name in (("5,000", small), ("50,000", large)):
        figures = [(key, counter(finishing, name, key)) for key in ("floor_s", "collision_s", "exact_s")]
        cut = time_of(finishing, name)
        shown = ", ".join(f"{k[:-2]} {v:.3f} s" for k, v in figures if v is not None)
        if cut is not None:
            print(f"At {moves} moves: cut {cut:.3f} s, {shown}")
    if coarse and fine:
        print(f"Part field of {counter(partfield, 'BuildField/1', 'cells'):,.0f} cells: built in {coarse:.2f} s for 12 "
              f"triangles, {fine:.2f} s for {triangles:,.0f}; 2^20 far deviations in {1000 * deviations:.0f} ms")
    for moves in ("5000", "50000"):
        figures = {key: counter(playback, f"Playing/{moves}", f"{key}_ms")
                   for key in ("playing", "still", "uncut", "floor")}
        if all(value is not None for value in figures.values()):
            print(f"Frames at {int(moves):,} moves: {figures['playing']:.0f} ms playing, {figures['still']:.0f} ms "
                  f"still on the cut stock, {figures['uncut']:.0f} ms still on the uncut block, floor "
                  f"{figures['floor']:.0f} ms")


if __name__ == "__main__":
    main()
