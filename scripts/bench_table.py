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
# Every repetition of every benchmark, in the order run: runs[key][i] is rep i.
runs, contexts = {}, {}
for name in sorted(os.listdir(folder)):
    if not name.endswith(".json"):
        continue
    with open(os.path.join(folder, name)) as f:
        data = json.load(f)
    contexts[name[:-5]] = data.get("context", {})
    for b in data.get("benchmarks", []):
        if b.get("run_type") == "aggregate" or b.get("error_occurred"):
            continue
        key = re.sub(r"(/iterations:\d+|/repeats:\d+|/manual_time|/real_time)", "", b["name"])
        runs.setdefault(key, []).append(b)

SCALE = {"ns": 1e-3, "us": 1.0, "ms": 1e3, "s": 1e6}


def us(key):
    """The time of each repetition, in µs."""
    return [b["real_time"] * SCALE[b["time_unit"]] for b in runs.get(key, [])]


def counter(key, name):
    """A counter of each repetition that reported it."""
    return [float(b[name]) for b in runs.get(key, []) if name in b]


def median(values):
    v = sorted(values)
    n = len(v)
    return None if n == 0 else (v[n // 2] if n % 2 else (v[n // 2 - 1] + v[n // 2]) / 2)


def fmt_us(values):
    v = median(values) if isinstance(values, list) else values
    if v is None:
        return "not run"
    if v >= 10000:
        return f"{v / 1000:.1f} ms"
    if v >= 100:
        return f"{v:.0f} µs"
    return f"{v:.2f} µs"


rows = []


def row(area, bench, ours, floor, ratios, goal, limit=None, at_least=False):
    """One line of the table. `ratios` holds one ratio a repetition; a goal is
    met when both the median and the worst repetition meet it."""
    ratios = [r for r in (ratios or []) if r is not None]
    m = median(ratios)
    if m is None:
        shown = "—"
    elif len(ratios) == 1:
        shown = f"{m:.2f}×"
    else:
        shown = f"{m:.2f}× ({min(ratios):.2f}–{max(ratios):.2f})"
    verdict = ""
    if limit is not None and m is not None:
        worst = min(ratios) if at_least else max(ratios)
        meets = (lambda r: r >= limit) if at_least else (lambda r: r <= limit)
        verdict = " ✓" if meets(m) and meets(worst) else " ✗"
    rows.append((area, bench, ours, floor, shown, goal + verdict))


def paired(area, bench, ours_key, floor_key, goal=None, limit=None, floor_name=None):
    o, f = us(ours_key), us(floor_key)
    ratios = [a / b for a, b in zip(o, f) if a and b]
    row(area, bench, fmt_us(o), f"{fmt_us(f)} ({floor_name or floor_key})", ratios, goal or "—", limit)


def alternated(area, bench, key, ours_counter, floor_counter, floor_name, goal, limit):
    o, f, r = counter(key, ours_counter), counter(key, floor_counter), counter(key, "ratio")
    row(area, bench, fmt_us(o), f"{fmt_us(f)} ({floor_name})", r, goal, limit)


screens = ["Home", "GM0", "GM1", "GM2", "GM3", "GM4", "GM5", "GM6", "GM7", "GM8", "GM9", "GM10", "GM11", "Multi"]
for s in screens:
    alternated("drawing, software", s, f"DrawOverReplay/Software/{s}", "ours_us", "floor_us",
               "the same draws replayed with bare SDL", "≤ 1.3×", 1.3)
for s in screens:
    alternated("drawing, window", s, f"DrawOverReplay/Window/{s}", "ours_us", "floor_us",
               "the same draws replayed with bare SDL", "≤ 1.3×", 1.3)
for s in screens:
    alternated("drawing, software, shortcuts", s, f"DrawOverPlainDraw/Software/{s}", "ours_us", "floor_us",
               "the plain way's calls (covered draws too, tints by SDL) replayed bare", "≤ 0.7×", 0.7)
for s in screens:
    alternated("drawing, software, a changed frame", s, f"DrawChangedOverPlainDraw/Software/{s}", "ours_us",
               "floor_us", "the plain way's calls replayed bare; ours keeps nothing from the frame before", "—", None)
for s in screens:
    alternated("drawing, window, shortcuts", s, f"DrawOverPlainDraw/Window/{s}", "ours_us", "floor_us",
               "the plain way's calls (covered draws too, tints by SDL) replayed bare", "≤ 1×", 1.0)
for case in ["RotatedWindow", "UprightWindow", "PhotoHidden"]:
    alternated("drawing, software", f"puzzle, {case}", f"PuzzleFrame{case}", "ours_us", "floor_us",
               "the same draws replayed with bare SDL", "≤ 1.3×", 1.3)
for s in screens:
    alternated("screenshot", s, f"ScreenshotOverDraw/{s}", "shot_us", "draw_us",
               "drawing the frame alone; the PNG is written on a worker", "≤ 2×", 2.0)

o = us("TweenOverFloor/10000")
r = counter("TweenOverFloor/10000", "ratio")
row("tweens", "10,000 running tweens, one pass", fmt_us(o),
    f"{fmt_us([a / b for a, b in zip(o, r) if b])} (10,000 plain eased lerps, each its own timing)", r, "≤ 2×", 2)
paired("engine", "a frame, 10,000 objects with update and a sequence", "EngineFrame/10000", "FloorVirtualLoop/10000",
       "≤ 10×", 10, "10,000 virtual update calls")
paired("engine", "the same frame", "EngineFrame/10000", "FloorVirtualLoopWithTimers/10000", "≤ 10×", 10,
       "the same calls, each item with its own timer")
for v in [1, 8, 32]:
    paired("audio", f"mixing {v} voices, one 512-frame buffer", f"MixVoices/{v}", f"FloorPlainMix/{v}", "≤ 1.5×", 1.5,
           f"a plain loop mixing the same {v} voices")
paired("audio", "decoding a 15 s song clip", "DecodeClip", "FloorSndfileRead", None, None, "libsndfile's own read")

paired("network", "50 MB download to memory", "Download50MB_OurClient", "Download50MB_FloorCurlEasy", None, None,
       "libcurl easy into a reserved buffer")
paired("network", "50 MB download to a file (.part, fsync, rename)", "Download50MB_OurClientToFile",
       "Download50MB_FloorCurlEasyToFile", None, None, "libcurl easy into the same file, fsync, rename")
paired("network", "puzzle photo from the cache", "PhotoFromCache", "FloorBareImageLoad", None, None,
       "a bare SDL_image load")
paired("store", "save, 1 pending write", "StoreSave/1", "SqliteCommitFloor/1", None, None,
       "bare SQLite upserts of the same key in one transaction")
paired("store", "save, 50 pending writes", "StoreSave/50", "SqliteCommitFloor/50", None, None,
       "bare SQLite upserts of the same 50 keys in one transaction")
paired("physics", "a fixed step of 200 bodies", "PhysicsStep", "Box2DStep", None, None, "a bare b2World::Step")
for game in ["RureVazoZidEdora", "Vodado", "DeduVor"]:
    row("game frames", f"arcade {game}, a bot playing", fmt_us(us(f"ArcadeFrame/{game}")),
        "none: the game exists only on our engine", None, "absolute")
row("game frames", "rhythm game, a song playing", fmt_us(us("BeatPlayFrame")),
    "none: the game exists only on our engine", None, "absolute")

limits = {"Home": 130, "GM10": 140, "GM11": 150}
for s, limit in limits.items():
    peak, bare = median(counter(f"PeakMemory/Window/{s}", "peak_MB")), median(counter(f"PeakMemory/Window/{s}", "bare_MB"))
    rows.append(("memory, window", f"peak RSS, {s}", "not run" if peak is None else f"{peak:.0f} MB",
                 "not run" if bare is None else f"{bare:.0f} MB (a bare SDL window)",
                 "—" if peak is None else f"+{peak - bare:.0f} MB",
                 f"≤ {limit} MB" + ("" if peak is None else (" ✓" if peak <= limit else " ✗"))))
for s in screens:
    peak, bare = (median(counter(f"PeakMemory/Headless/{s}", "peak_MB")),
                  median(counter(f"PeakMemory/Headless/{s}", "bare_MB")))
    rows.append(("memory, headless", f"peak RSS, {s}", "not run" if peak is None else f"{peak:.0f} MB",
                 "not run" if bare is None else f"{bare:.0f} MB (a bare SDL software renderer)",
                 "—" if peak is None else f"+{peak - bare:.0f} MB",
                 "≤ 60 MB" + ("" if peak is None else (" ✓" if peak <= 60 else " ✗"))))

for label, ours, replay in [("hub", "Pacing_Hub", "Pacing_HubReplay"), ("rhythm game", "Pacing_Beat",
                                                                       "Pacing_BeatReplay")]:
    for q in ["p50", "p99"]:
        o, f, b = counter(ours, f"{q}_ms"), counter(replay, f"{q}_ms"), median(counter("Pacing_BareWindow", f"{q}_ms"))
        floor = "not run" if not f else f"{median(f):.2f} ms (its draws replayed bare"
        if f:
            floor += "" if b is None else f"; a bare clear and present: {b:.2f} ms"
            floor += ")"
        goal = "≤ 1.2×" if q == "p99" else "—"
        row("pacing at 120, window", f"{label}, {q} frame interval", "not run" if not o else f"{median(o):.2f} ms",
            floor, [a / c for a, c in zip(o, f) if c], goal, 1.2 if q == "p99" else None)


def served(bench, key, goal, limit):
    """A content-server case against nginx on the same folder, both under wrk."""
    o, f, r = counter(key, "ours_rps"), counter(key, "nginx_rps"), counter(key, "rps_ratio")
    p99 = median(counter(key, "ours_p99_ms"))
    ours = "not run" if not o else f"{median(o):,.0f} req/s, p99 {p99:.2f} ms"
    floor = "not run" if not f else f"{median(f):,.0f} req/s (nginx, same folder)"
    row("content server", bench, ours, floor, r, goal, limit, at_least=True)


for clients in [1, 16, 256]:
    served(f"small file, {clients} keep-alive clients, limits lifted", f"SmallFile/{clients}/0", "≥ 0.7×", 0.7)
for clients in [1, 16]:
    served(f"small file, {clients} keep-alive clients, shipped limits", f"SmallFile/{clients}/1", "≥ 0.7×", 0.7)
served("small file, 16 clients, a connection a request", "SmallFileWithoutKeepAlive", "≥ 0.95×", 0.95)
o, f, r = counter("Song5MB", "ours_MBps"), counter("Song5MB", "nginx_MBps"), counter("Song5MB", "MBps_ratio")
row("content server", "5 MB song, 16 clients", "not run" if not o else f"{median(o):.0f} MB/s",
    "not run" if not f else f"{median(f):.0f} MB/s (nginx)", r, "≥ 0.8×", 0.8, at_least=True)
for arg, limits in [(0, "limits lifted"), (1, "shipped limits")]:
    key = f"SmallFileBeside1000Tricklers/{arg}"
    p = counter(key, "ours_p99_ms")
    rows.append(("content server", f"one client's p99 beside 1000 trickling connections, {limits}",
                 "not run" if not p else f"{median(p):.2f} ms (worst {max(p):.2f})", "none: an absolute goal", "—",
                 "≤ 10 ms" + ("" if not p else (" ✓" if median(p) <= 10 and max(p) <= 10 else " ✗"))))

SHAPES = ["spread", "narrow", "one score"]
IN_TURNS = "the same server's 512-byte static file, in turns with it"
for shape in range(3):
    for clients in [16, 256]:
        key = f"Million_HttpRank/{shape}/{clients}"
        p, fp = counter(key, "p99_us"), counter(key, "floor_p99_us")
        rows.append(("leaderboards, SQLite", f"rank with neighbours, 1M players, {SHAPES[shape]}, {clients} clients",
                     "not run" if not p else f"p99 {fmt_us(p)} (worst {fmt_us(max(p))})",
                     "not run" if not fp else f"p99 {fmt_us(fp)} (worst {fmt_us(max(fp))}; {IN_TURNS})",
                     "—", "≤ 10 ms" + ("" if not p else (" ✓" if max(p) <= 10000 else " ✗"))))
key = "Million_HttpSubmitHalfImproving"
p, rate, fr = counter(key, "p99_us"), counter(key, "per_second"), counter(key, "floor_per_second")
rows.append(("leaderboards, SQLite", "signed submissions, half improving, 1M players, 16 clients",
             "not run" if not p else f"{median(rate):,.0f}/s, p99 {fmt_us(p)} (worst {fmt_us(max(p))})",
             "not run" if not fr else f"{median(fr):,.0f}/s ({IN_TURNS})", "—",
             "≥ 15,000/s, p99 ≤ 20 ms" + ("" if not p else (" ✓" if min(rate) >= 15000 and max(p) <= 20000 else " ✗"))))

for clients in [16, 256]:
    for arg, store in [(0, "SQLite"), (1, "Redis")]:
        for name, what, goal, limit in [("Http_Submit", "signed submissions, half improving", "≥ 0.4×", 0.4),
                                        ("Http_Top10", "top 10 (kept for a second)", "≥ 0.6×", 0.6)]:
            key = f"{name}/{arg}/{clients}"
            rate, p, floor = counter(key, "per_second"), counter(key, "p99_us"), counter(key, "floor_per_second")
            row(f"leaderboards, {store}", f"{what} through the API, {clients} clients",
                "not run" if not rate else f"{median(rate):,.0f}/s, p99 {fmt_us(p)}",
                "not run" if not floor else f"{median(floor):,.0f}/s ({IN_TURNS})",
                counter(key, "vs_floor"), goal if arg == 1 else "—", limit if arg == 1 else None, at_least=True)
nginx_floor = counter("Nginx_Front/0/0", "per_second")
for backends in [1, 3]:
    for arg, what in [(0, "top 10"), (1, "signed submissions")]:
        key = f"Nginx_Front/{backends}/{arg}"
        rate, p = counter(key, "per_second"), counter(key, "p99_us")
        row("leaderboards behind nginx", f"Redis {what}, {backends} server(s), 256 clients",
            "not run" if not rate else f"{median(rate):,.0f}/s, p99 {fmt_us(p)}",
            "not run" if not nginx_floor else f"{median(nginx_floor):,.0f}/s (nginx serving the static file)",
            counter(key, "vs_nginx"), "—")

def ms(values):
    return "not run" if not values else f"{median(values):.0f} ms"


for start, what in [("FirstStart", "first start, empty data folder"), ("Returning", "returning player")]:
    key = f"FirstFrame/Window/{start}"
    o, b = counter(key, "ours_ms"), counter(key, "bare_ms")
    row("start-up, window", f"exec to the first present, {what}", ms(o),
        f"{ms(b)} (a bare SDL window and renderer)", counter(key, "ratio"), "≤ 1.3×", 1.3)
for start, what in [("FirstStart", "first start, empty data folder"), ("Returning", "returning player")]:
    key = f"FirstFrame/Headless/{start}"
    o, b, over = counter(key, "ours_ms"), counter(key, "bare_ms"), counter(key, "over_bare_ms")
    cpu = median(counter(key, "ours_cpu_ms"))
    ours = "not run" if not o else f"{ms(o)} ({cpu:.0f} ms processor)"
    worst = None if not over else max(over)
    rows.append(("start-up, headless", f"exec to the end of one frame, {what}", ours,
                 f"{ms(b)} (a bare SDL software renderer, one frame)",
                 "—" if not over else f"+{median(over):.0f} ms (worst +{worst:.0f})",
                 "≤ +40 ms" + ("" if not over else (" ✓" if median(over) <= 40 and worst <= 40 else " ✗"))))

# Said under the table so that a rewritten page keeps it.
SCREENSHOT_NOTE = (
    "Screenshots: \"ours\" is what the frame that takes a screenshot pays, drawing and reading the pixels\n"
    "back; the PNG is then encoded and written on a worker thread (`write_us` in the JSON, about 1.5–3 ms\n"
    "here), and `--screenshot`, a script's `shot` and the exit wait for it. Until this changed the row\n"
    "timed the PNG on the frame too, and met ≤ 2× on 12 of 14 screens, not on GM0 (2.18×) and GM2\n"
    "(2.53×), the two lightest.")

DRAWING_NOTE = (
    "Drawing: a settled screen draws the same frame again and again, and on the software renderer its\n"
    "steady beginning is painted once into a picture that later frames copy (`render/steady_layer`), so\n"
    "the \"shortcuts\" rows time mostly that copy. The \"a changed frame\" rows time the same screens\n"
    "when each frame begins otherwise than the one before and nothing is kept: culling and baked tints\n"
    "alone, what a screen that changes all over pays. Window renderers keep no picture.")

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
      f"{load:.1f} at the end, {reps} repetition(s) each: every figure is the median, every ratio the median with "
      "the lowest and highest repetition, and a goal counts as met when both the median and the worst repetition "
      "meet it. Window figures ran under Xvfb with "
      "SDL's OpenGL renderer on llvmpipe, so they cost CPU like the software ones.\n")
print("| area | bench | ours | floor | ratio | goal |")
print("|---|---|---|---|---|---|")
for r in rows:
    print("| " + " | ".join(r) + " |")
print()
print(DRAWING_NOTE)
print()
print(SCREENSHOT_NOTE)
