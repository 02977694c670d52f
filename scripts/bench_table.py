#!/usr/bin/env python3
"""Turns the JSON outputs of the benchmark programs into docs/performance.md.

Called by scripts/bench with the folder of outputs and the repetition count.
Every row pairs a figure with the floor measured in the same run of the same
program; rows whose benchmarks did not run (no display, skipped) say so.
"""
import datetime
import json
import os
import platform
import re
import subprocess
import sys

folder, reps = sys.argv[1], int(sys.argv[2])
runs, contexts = {}, {}
for name in sorted(os.listdir(folder)):
    if not name.endswith(".json"):
        continue
    with open(os.path.join(folder, name)) as f:
        data = json.load(f)
    contexts[name[:-5]] = data.get("context", {})
    for b in data.get("benchmarks", []):
        if b.get("run_type") == "aggregate" and b.get("aggregate_name") != "median":
            continue
        if b.get("error_occurred"):
            continue
        key = re.sub(r"(/iterations:\d+|/manual_time|/real_time|_median)", "", b["name"])
        runs[key] = b

SCALE = {"ns": 1e-3, "us": 1.0, "ms": 1e3, "s": 1e6}


def us(key):
    b = runs.get(key)
    return None if b is None else b["real_time"] * SCALE[b["time_unit"]]


def counter(key, name):
    b = runs.get(key)
    return None if b is None or name not in b else float(b[name])


def fmt_us(v):
    if v is None:
        return "not run"
    if v >= 10000:
        return f"{v / 1000:.1f} ms"
    if v >= 100:
        return f"{v:.0f} µs"
    return f"{v:.2f} µs"


rows = []


def row(area, bench, ours, floor, ratio, goal, met=None):
    verdict = ""
    if met is not None and ratio is not None:
        verdict = " ✓" if met else " ✗"
    rows.append((area, bench, ours, floor, "—" if ratio is None else f"{ratio:.2f}×", goal + verdict))


def paired(area, bench, ours_key, floor_key, goal=None, limit=None, floor_name=None):
    o, f = us(ours_key), us(floor_key)
    ratio = o / f if o and f else None
    row(area, bench, fmt_us(o), f"{fmt_us(f)} ({floor_name or floor_key})", ratio, goal or "—",
        None if limit is None or ratio is None else ratio <= limit)


def alternated(area, bench, key, ours_counter, floor_counter, floor_name, goal, limit):
    o, f, r = counter(key, ours_counter), counter(key, floor_counter), counter(key, "ratio")
    row(area, bench, fmt_us(o), f"{fmt_us(f)} ({floor_name})", r, goal, None if limit is None or r is None else r <= limit)


screens = ["Home", "GM0", "GM1", "GM2", "GM3", "GM4", "GM5", "GM6", "GM7", "GM8", "GM9", "GM10", "GM11", "Multi"]
for s in screens:
    alternated("drawing, software", s, f"DrawOverReplay/Software/{s}", "ours_us", "floor_us",
               "the same draws replayed with bare SDL", "≤ 1.3×", 1.3)
for s in screens:
    alternated("drawing, window", s, f"DrawOverReplay/Window/{s}", "ours_us", "floor_us",
               "the same draws replayed with bare SDL", "≤ 1.3×", 1.3)
for case in ["RotatedWindow", "UprightWindow", "PhotoHidden"]:
    alternated("drawing, software", f"puzzle, {case}", f"PuzzleFrame{case}", "ours_us", "floor_us",
               "the same draws replayed with bare SDL", "≤ 1.3×", 1.3)
for s in screens:
    alternated("screenshot", s, f"ScreenshotOverDraw/{s}", "shot_us", "draw_us",
               "drawing the frame alone; the PNG is written on a worker", "≤ 2×", 2.0)

o = us("TweenOverFloor/10000")
r = counter("TweenOverFloor/10000", "ratio")
row("tweens", "10,000 running tweens, one pass", fmt_us(o),
    f"{fmt_us(o / r if o and r else None)} (10,000 plain eased lerps, each its own timing)", r, "≤ 2×",
    None if r is None else r <= 2)
paired("engine", "a frame, 10,000 objects with update and a sequence", "EngineFrame/10000", "FloorVirtualLoop/10000",
       "≤ 10×", 10, "10,000 virtual update calls")
paired("engine", "the same frame", "EngineFrame/10000", "FloorVirtualLoopWithTimers/10000", "≤ 10×", 10,
       "the same calls, each item with its own timer")
for v in [1, 8, 32]:
    paired("audio", f"mixing {v} voices, one 512-frame buffer", f"MixVoices/{v}", f"FloorPlainMix/{v}", None, None,
           f"a plain loop mixing the same {v} voices")
paired("audio", "decoding a 15 s song clip", "DecodeClip", "FloorSndfileRead", None, None, "libsndfile's own read")
paired("network", "50 MB download to memory", "Download50MB_OurClient", "Download50MB_FloorCurlEasy", None, None,
       "libcurl easy into a reserved buffer")
paired("network", "50 MB download to a file (.part, fsync, rename)", "Download50MB_OurClientToFile",
       "Download50MB_FloorCurlEasy", None, None, "libcurl easy into a reserved buffer")
paired("network", "puzzle photo from the cache", "PhotoFromCache", "FloorBareImageLoad", None, None,
       "a bare SDL_image load")
paired("store", "save, 1 pending write", "StoreSave/1", "SqliteCommitFloor", None, None, "a bare SQLite commit")
paired("store", "save, 50 pending writes", "StoreSave/50", "SqliteCommitFloor", None, None, "a bare SQLite commit")
paired("physics", "a fixed step of 200 bodies", "PhysicsStep", "Box2DStep", None, None, "a bare b2World::Step")
for game in ["RureVazoZidEdora", "Vodado", "DeduVor"]:
    row("game frames", f"arcade {game}, a bot playing", fmt_us(us(f"ArcadeFrame/{game}")),
        "none: the game exists only on our engine", None, "absolute")
row("game frames", "rhythm game, a song playing", fmt_us(us("BeatPlayFrame")),
    "none: the game exists only on our engine", None, "absolute")

limits = {"Home": 130, "GM10": 140, "GM11": 150}
for s, limit in limits.items():
    peak, bare = counter(f"PeakMemory/Window/{s}", "peak_MB"), counter(f"PeakMemory/Window/{s}", "bare_MB")
    rows.append(("memory, window", f"peak RSS, {s}", "not run" if peak is None else f"{peak:.0f} MB",
                 "not run" if bare is None else f"{bare:.0f} MB (a bare SDL window)",
                 "—" if peak is None else f"+{peak - bare:.0f} MB",
                 f"≤ {limit} MB" + ("" if peak is None else (" ✓" if peak <= limit else " ✗"))))
for s in screens:
    peak, bare = counter(f"PeakMemory/Headless/{s}", "peak_MB"), counter(f"PeakMemory/Headless/{s}", "bare_MB")
    rows.append(("memory, headless", f"peak RSS, {s}", "not run" if peak is None else f"{peak:.0f} MB",
                 "not run" if bare is None else f"{bare:.0f} MB (a bare SDL software renderer)",
                 "—" if peak is None else f"+{peak - bare:.0f} MB",
                 "≤ 60 MB" + ("" if peak is None else (" ✓" if peak <= 60 else " ✗"))))

for label, ours, replay in [("hub", "Pacing_Hub", "Pacing_HubReplay"), ("rhythm game", "Pacing_Beat",
                                                                       "Pacing_BeatReplay")]:
    for q in ["p50", "p99"]:
        o, f, b = counter(ours, f"{q}_ms"), counter(replay, f"{q}_ms"), counter("Pacing_BareWindow", f"{q}_ms")
        r = o / f if o and f else None
        floor = "not run" if f is None else f"{f:.2f} ms (its draws replayed bare"
        if f is not None:
            floor += "" if b is None else f"; a bare clear and present: {b:.2f} ms"
            floor += ")"
        goal = "≤ 1.2×" if q == "p99" else "—"
        row("pacing at 120, window", f"{label}, {q} frame interval", "not run" if o is None else f"{o:.2f} ms", floor,
            r, goal, None if q != "p99" or r is None else r <= 1.2)

# Said under the table so that a rewritten page keeps it.
SCREENSHOT_NOTE = (
    "Screenshots: \"ours\" is what the frame that takes a screenshot pays, drawing and reading the pixels\n"
    "back; the PNG is then encoded and written on a worker thread (`write_us` in the JSON, about 1.5–3 ms\n"
    "here), and `--screenshot`, a script's `shot` and the exit wait for it. Until this changed the row\n"
    "timed the PNG on the frame too, and met ≤ 2× on 12 of 14 screens, not on GM0 (2.18×) and GM2\n"
    "(2.53×), the two lightest.")

machine = platform.machine()
cpu = contexts.get("ui_bench", {}).get("num_cpus", "?")
load = os.getloadavg()[0]
commit = subprocess.run(["git", "rev-parse", "--short", "HEAD"], capture_output=True, text=True,
                        cwd=os.path.dirname(os.path.abspath(__file__))).stdout.strip()
print("# Performance\n")
print("Written by `scripts/bench`; do not edit by hand. Every figure stands beside a floor that does the same")
print("work without our layer, measured in the same run of the same program, so the ratio holds on any")
print("machine. Drawing floors replay the very frame's SDL calls, recorded by the renderer; game frames have")
print("no program without our engine to compare with, so they are given in absolute time.\n")
print(f"Run of {datetime.date.today().isoformat()} at commit {commit}, {cpu} CPUs ({machine}), load average "
      f"{load:.1f} at the end, {reps} repetition(s) each (medians). Window figures ran under Xvfb with "
      "SDL's OpenGL renderer on llvmpipe, so they cost CPU like the software ones.\n")
print("| area | bench | ours | floor | ratio | goal |")
print("|---|---|---|---|---|---|")
for r in rows:
    print("| " + " | ".join(r) + " |")
print()
print(SCREENSHOT_NOTE)
