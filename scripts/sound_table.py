#!/usr/bin/env python3
"""Writes the sound section of docs/performance.md from the sound checks' figures.

    sound_table.py FOLDER PAGE

FOLDER holds sound_figures.jsonl, one JSON object a line as the sound checks
(tests/app/sound_server_check.cpp) keep them when VELORA_SOUND_FIGURES names
the file; PAGE is the page whose section "## What a player hears" is
replaced, or added at its end. The rest of the page is left as it is, so
`scripts/bench --sound` can renew these figures alone.
"""
import datetime
import json
import os
import subprocess
import sys

HEADING = "## What a player hears"
GOALS = {
    "beats before a pause": ("median ≤ 5 ms, p99 ≤ 15 ms", lambda f: f["median_ms"] <= 5 and f["p99_ms"] <= 15),
    "beats after a pause": ("median ≤ 5 ms, p99 ≤ 15 ms", lambda f: f["median_ms"] <= 5 and f["p99_ms"] <= 15),
    "a tap's sound after its frame": ("≤ 30 ms", lambda f: abs(f["worst_ms"]) <= 30),
    "calibration of a player on the heard click": ("proposal within 5 ms of 0",
                                                   lambda f: abs(f["median_signed_ms"]) <= 5),
    "a long run under load": ("0 gaps, 0 underruns", lambda f: f["gaps"] == 0 and f["underruns"] == 0),
}
# Servers whose log tells no underruns: their gaps alone count.
SILENT_ABOUT_UNDERRUNS = {"PipeWire"}


def section(folder):
    lines = [HEADING, ""]
    commit = subprocess.run(["git", "rev-parse", "--short", "HEAD"], capture_output=True, text=True,
                            cwd=os.path.dirname(os.path.abspath(__file__))).stdout.strip()
    lines.append(
        f"Run of {datetime.date.today().isoformat()} at commit {commit}, load average {os.getloadavg()[0]:.1f} at the "
        "end: the sound checks (`velora_sound_server_tests`, label `sound`) play the program in a window through a "
        "sound server of their own with a null sink, record the sink's monitor, and line the recording up with "
        "the program's frame log. An offset is the moment the picture shows it (the orb on the catchers' line, the "
        "calibration panel's reckoning of a click, the frame of a tap) against the moment the recording holds its "
        "sound: negative is the picture ahead of the sound. The median and the p99 are of the offsets' sizes; the "
        "worst is the beat furthest off, with its sign.")
    lines.append("")
    figures = []
    path = os.path.join(folder, "sound_figures.jsonl")
    if os.path.exists(path):
        with open(path) as f:
            figures = [json.loads(line) for line in f if line.strip()]
    if not figures:
        lines.append("Not run: no sound server could start.")
        return "\n".join(lines) + "\n"
    lines.append("| server | what | median | signed median | p99 | worst | goal |")
    lines.append("|---|---|---|---|---|---|---|")
    for fig in figures:
        goal, met = GOALS.get(fig["what"], ("—", None))
        verdict = "" if met is None else (" ✓" if met(fig) else " ✗")
        if "gaps" in fig:
            if fig["server"] in SILENT_ABOUT_UNDERRUNS:
                underruns, goal = "its log tells no underruns", "0 gaps"
                verdict = " ✓" if fig["gaps"] == 0 else " ✗"
            else:
                underruns = f"{fig['underruns']} underruns in the server's log"
            lines.append(f"| {fig['server']} | {fig['what']} ({fig['seconds']:.0f} s of song) | "
                         f"{fig['gaps']} gaps in the recording | — | — | {underruns} | {goal}{verdict} |")
            continue
        lines.append(f"| {fig['server']} | {fig['what']} ({fig['n']}) | {fig['median_ms']:.2f} ms | "
                     f"{fig['median_signed_ms']:+.2f} ms | {fig['p99_ms']:.2f} ms | {fig['worst_ms']:+.2f} ms | "
                     f"{goal}{verdict} |")
    return "\n".join(lines) + "\n"


folder, page = sys.argv[1], sys.argv[2]
text = open(page).read() if os.path.exists(page) else ""
at = text.find(HEADING)
if at >= 0:
    text = text[:at]
text = text.rstrip("\n") + "\n\n" + section(folder)
with open(page, "w") as f:
    f.write(text)
