#!/usr/bin/env python3
"""Builds the game's asset folder from the sources under assets/.

    build_assets.py --src assets --out build/assets [--work build/assets-work]
    build_assets.py --out build/assets --check assets.tsv [--only MainScene,LoadScene]

Sources (see the asset contract):
  pictures/**.svg      hand-written SVG, rasterised to <out>/<path>.png at its own width/height
  gen/*.py             generators, run as `python3 gen/x.py <svgdir>`, their SVGs rasterised too;
                       gen/_*.py are helper modules and are not run
  sounds/*.py          synthesis scripts, run as `python3 sounds/x.py <wavdir>`; each writes
                       <wavdir>/<asset path>.wav, e.g. "CowSoundParticels/click.mp3.wav", which is
                       encoded with lame (asset path ending in .mp3) or copied (ending in .wav);
                       sounds/_*.py are helper modules
  particles/**         copied as they are
  static/**            copied as they are
Then every picture of the folder gets its mesh in <out>/meshes.txt (tools/meshes.py).

The build is incremental: an output newer than its source is kept; a script is re-run only when
it or one of the helper modules it imports changed. A source that fails is reported with its path
and the build goes on with the rest, then exits 1.
"""

import argparse
import ast
import concurrent.futures
import hashlib
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import threading
import xml.etree.ElementTree as ET

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import meshes  # noqa: E402  (beside this script)

SCRIPT_TIMEOUT_S = 600   # a generator or sound script that hangs must not hang the build
TOOL_TIMEOUT_S = 300
MOO_PLACEHOLDER = "CowSoundParticels/<moo>.wav"
MOO_PATH = "CowSoundParticels/moo.wav"

_print_lock = threading.Lock()


def say(*parts):
    with _print_lock:
        print(*parts, flush=True)


class Failure:
    def __init__(self, source, message):
        self.source = source
        self.message = message.rstrip()

    def __str__(self):
        return f"{self.source}: {self.message}"


def is_ignored(name):
    # Editor droppings and byte-code caches are never sources.
    return name.startswith(".") or name.endswith("~") or name == "__pycache__" or name.endswith(".pyc")


def walk_files(root):
    """Relative POSIX paths of all files under root, sorted."""
    found = []
    if not os.path.isdir(root):
        return found
    for dirpath, dirnames, filenames in os.walk(root):
        dirnames[:] = sorted(d for d in dirnames if not is_ignored(d))
        for name in filenames:
            if is_ignored(name):
                continue
            full = os.path.join(dirpath, name)
            found.append(os.path.relpath(full, root).replace(os.sep, "/"))
    found.sort()
    return found


def tail(text, lines=15):
    text = text.decode("utf-8", "replace") if isinstance(text, bytes) else text
    return "\n".join(text.strip().splitlines()[-lines:])


def mtime_ns(path):
    try:
        return os.stat(path).st_mtime_ns
    except FileNotFoundError:
        return None


def is_fresh(out_path, src_path):
    out_t = mtime_ns(out_path)
    return out_t is not None and out_t >= mtime_ns(src_path)


def mark_stale(out_path, src_path):
    """Keeps a previous output after its source failed, but old enough that the next run retries."""
    if os.path.exists(out_path):
        src_t = mtime_ns(src_path)
        stale = max(0, src_t - 1_000_000_000)
        os.utime(out_path, ns=(stale, stale))


def replace_into(tmp_path, out_path):
    os.makedirs(os.path.dirname(out_path), exist_ok=True)
    os.replace(tmp_path, out_path)


def temp_beside(out_path, suffix):
    os.makedirs(os.path.dirname(out_path), exist_ok=True)
    fd, tmp = tempfile.mkstemp(prefix=".part-", suffix=suffix, dir=os.path.dirname(out_path))
    os.close(fd)
    return tmp


# ---------------------------------------------------------------------------------------------
# Scripts (picture generators and sound synthesis)

def imported_helpers(path, helpers, seen=None):
    """Helper modules (name -> path) that a script imports, directly or through other helpers.
    A script that imports dynamically, or cannot be read as Python, depends on all of them."""
    seen = set() if seen is None else seen
    try:
        with open(path, "rb") as f:
            tree = ast.parse(f.read(), filename=path)
    except (SyntaxError, ValueError):
        return set(helpers)
    names = set()
    for node in ast.walk(tree):
        if isinstance(node, ast.Import):
            names.update(alias.name.split(".")[0] for alias in node.names)
        elif isinstance(node, ast.ImportFrom) and node.module and not node.level:
            names.add(node.module.split(".")[0])
        elif isinstance(node, ast.Name) and node.id in ("__import__", "importlib"):
            return set(helpers)
    for name in sorted(names & set(helpers) - seen):
        seen.add(name)
        seen |= imported_helpers(helpers[name], helpers, seen)
    return seen


def script_key(script, helpers):
    """A digest of everything a script's output depends on: itself and the helpers it imports."""
    h = hashlib.sha256()
    used = sorted(imported_helpers(script, helpers))
    for path in [script] + [helpers[name] for name in used]:
        h.update(os.path.basename(path).encode() + b"\0")
        with open(path, "rb") as f:
            h.update(f.read())
        h.update(b"\0")
    return h.hexdigest()


def sync_tree(fresh, kept):
    """Makes directory `kept` hold exactly the files of `fresh`, touching only what differs,
    so that unchanged outputs keep their times and are not rebuilt downstream."""
    fresh_files = set(walk_files(fresh))
    os.makedirs(kept, exist_ok=True)
    for rel in walk_files(kept):
        if rel not in fresh_files:
            os.remove(os.path.join(kept, rel))
    for rel in sorted(fresh_files):
        src = os.path.join(fresh, rel)
        dst = os.path.join(kept, rel)
        if os.path.isfile(dst):
            with open(src, "rb") as a, open(dst, "rb") as b:
                if a.read() == b.read():
                    continue
        os.makedirs(os.path.dirname(dst), exist_ok=True)
        shutil.copyfile(src, dst)
    prune_empty_dirs(kept)


def prune_empty_dirs(root):
    for dirpath, dirnames, filenames in os.walk(root, topdown=False):
        if dirpath != root and not os.listdir(dirpath):
            os.rmdir(dirpath)


def run_scripts(kind, script_dir, work, label_root, pool, failures):
    """Runs (in pool) every non-helper script of script_dir whose inputs changed; returns a
    function that waits for them and gives {script stem: directory holding its latest good output}."""
    if not os.path.isdir(script_dir):
        return lambda: {}
    names = sorted(n for n in os.listdir(script_dir) if n.endswith(".py") and not is_ignored(n))
    helpers = {n[:-3]: os.path.join(script_dir, n) for n in names if n.startswith("_")}
    scripts = [n for n in names if not n.startswith("_")]
    out_root = os.path.join(work, kind)
    stamp_root = os.path.join(work, kind + "-stamps")
    os.makedirs(out_root, exist_ok=True)
    os.makedirs(stamp_root, exist_ok=True)

    # A script that was deleted takes its outputs with it.
    stems = {n[:-3] for n in scripts}
    for old in os.listdir(out_root):
        if old not in stems:
            shutil.rmtree(os.path.join(out_root, old), ignore_errors=True)
            stamp = os.path.join(stamp_root, old + ".stamp")
            if os.path.exists(stamp):
                os.remove(stamp)

    env = dict(os.environ, PYTHONDONTWRITEBYTECODE="1", PYTHONHASHSEED="0")

    def run_one(name):
        stem = name[:-3]
        script = os.path.join(script_dir, name)
        label = f"{label_root}/{name}"
        kept = os.path.join(out_root, stem)
        stamp = os.path.join(stamp_root, stem + ".stamp")
        try:
            key = script_key(script, helpers)
        except OSError as e:
            return Failure(label, f"cannot be read: {e}")
        if os.path.isdir(kept) and os.path.isfile(stamp):
            with open(stamp) as f:
                if f.read().strip() == key:
                    return None
        fresh = tempfile.mkdtemp(prefix=f"run-{stem}-", dir=work)
        try:
            say(f"run {label}")  # one a generator that runs, not one a picture
            try:
                proc = subprocess.run([sys.executable, script, fresh], cwd=script_dir, env=env,
                                      stdin=subprocess.DEVNULL, capture_output=True,
                                      timeout=SCRIPT_TIMEOUT_S)
            except subprocess.TimeoutExpired:
                return Failure(label, f"did not finish within {SCRIPT_TIMEOUT_S} s")
            if proc.returncode != 0:
                return Failure(label, f"exited with status {proc.returncode}\n{tail(proc.stderr)}")
            if proc.stderr.strip():
                say(f"{label}: {tail(proc.stderr, 5)}")
            sync_tree(fresh, kept)
            with open(stamp, "w") as f:
                f.write(key + "\n")
            return None
        finally:
            shutil.rmtree(fresh, ignore_errors=True)

    runs = [pool.submit(run_one, name) for name in scripts]

    def results():
        for run in runs:
            failure = run.result()
            if failure:
                failures.append(failure)
        return {n[:-3]: os.path.join(out_root, n[:-3]) for n in scripts
                if os.path.isdir(os.path.join(out_root, n[:-3]))}
    return results


# ---------------------------------------------------------------------------------------------
# Collecting sources

class Source:
    def __init__(self, asset, path, label, action):
        self.asset = asset      # asset path in the output folder
        self.path = path        # file the output is made from
        self.label = label      # how a human finds that file
        self.action = action    # "svg", "mp3", "copy"


def collect(src, gen_dirs, wav_dirs, failures):
    by_asset = {}

    def add(source):
        by_asset.setdefault(source.asset, []).append(source)

    pictures = os.path.join(src, "pictures")
    for rel in walk_files(pictures):
        if rel.endswith(".svg"):
            add(Source(rel[:-4] + ".png", os.path.join(pictures, rel), f"assets/pictures/{rel}", "svg"))
        else:
            failures.append(Failure(f"assets/pictures/{rel}", "not an SVG; other files belong in assets/static/"))

    for stem, root in sorted(gen_dirs.items()):
        for rel in walk_files(root):
            label = f"assets/gen/{stem}.py -> {rel}"
            if rel.endswith(".svg"):
                add(Source(rel[:-4] + ".png", os.path.join(root, rel), label, "svg"))
            else:
                failures.append(Failure(label, "generators may write only .svg files"))

    for stem, root in sorted(wav_dirs.items()):
        for rel in walk_files(root):
            label = f"assets/sounds/{stem}.py -> {rel}"
            asset = rel[:-4] if rel.endswith(".wav") else ""
            if asset.endswith(".mp3"):
                add(Source(asset, os.path.join(root, rel), label, "mp3"))
            elif asset.endswith(".wav"):
                add(Source(asset, os.path.join(root, rel), label, "copy"))
            else:
                failures.append(Failure(label, "a sound script must write <asset path>.wav for an "
                                               "asset path ending in .mp3 or .wav"))

    for folder in ("particles", "static"):
        root = os.path.join(src, folder)
        for rel in walk_files(root):
            add(Source(rel, os.path.join(root, rel), f"assets/{folder}/{rel}", "copy"))

    chosen = {}
    for asset, sources in sorted(by_asset.items()):
        if len(sources) > 1:
            names = "\n  ".join(s.label for s in sources)
            failures.append(Failure(asset, f"made by more than one source, none is used:\n  {names}"))
        else:
            chosen[asset] = sources[0]
    return chosen, set(by_asset)


# ---------------------------------------------------------------------------------------------
# Making outputs

_NUMBER = re.compile(r"^\s*([0-9]+(?:\.[0-9]+)?)\s*(px)?\s*$")


def svg_size(path):
    """(width, height) in pixels from the SVG root; raises ValueError with a reason."""
    try:
        # The whole file is parsed: a truncated SVG must fail here, with its path, not half-render.
        root = ET.parse(path).getroot()
    except ET.ParseError as e:
        raise ValueError(f"not well-formed XML: {e}")
    if not root.tag.endswith("svg"):
        raise ValueError(f"root element is <{root.tag}>, not <svg>")
    size = []
    for attr in ("width", "height"):
        value = root.get(attr)
        m = _NUMBER.match(value or "")
        if not m:
            raise ValueError(f"root {attr}={value!r}: must be a plain number of pixels")
        number = float(m.group(1))
        if number <= 0 or number != int(number):
            raise ValueError(f"root {attr}={value!r}: must be a whole positive number of pixels")
        size.append(int(number))
    return tuple(size)


def png_size(path):
    with open(path, "rb") as f:
        head = f.read(24)
    if len(head) < 24 or head[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("not a PNG")
    return struct.unpack(">II", head[16:24])


def make_svg(source, out_path, tools):
    try:
        width, height = svg_size(source.path)
    except ValueError as e:
        return str(e)
    tmp = temp_beside(out_path, ".png")
    try:
        proc = subprocess.run([tools["rsvg-convert"], "--format=png", "--output", tmp, source.path],
                              stdin=subprocess.DEVNULL, capture_output=True, timeout=TOOL_TIMEOUT_S)
        if proc.returncode != 0:
            return f"rsvg-convert failed (status {proc.returncode})\n{tail(proc.stderr)}"
        got = png_size(tmp)
        if got != (width, height):
            return f"rendered {got[0]}x{got[1]}, expected {width}x{height} from the SVG root"
        replace_into(tmp, out_path)
        return None
    except subprocess.TimeoutExpired:
        return f"rsvg-convert did not finish within {TOOL_TIMEOUT_S} s"
    finally:
        if os.path.exists(tmp):
            os.remove(tmp)


def make_mp3(source, out_path, tools):
    tmp = temp_beside(out_path, ".mp3")
    try:
        # VBR quality 4 is plenty for short mono effects; no ReplayGain pass, output stays deterministic.
        proc = subprocess.run([tools["lame"], "--quiet", "--noreplaygain", "-V", "4", source.path, tmp],
                              stdin=subprocess.DEVNULL, capture_output=True, timeout=TOOL_TIMEOUT_S)
        if proc.returncode != 0:
            return f"lame failed (status {proc.returncode})\n{tail(proc.stderr)}"
        replace_into(tmp, out_path)
        return None
    except subprocess.TimeoutExpired:
        return f"lame did not finish within {TOOL_TIMEOUT_S} s"
    finally:
        if os.path.exists(tmp):
            os.remove(tmp)


def make_copy(source, out_path, tools):
    tmp = temp_beside(out_path, ".copy")
    try:
        shutil.copyfile(source.path, tmp)
        replace_into(tmp, out_path)
        return None
    finally:
        if os.path.exists(tmp):
            os.remove(tmp)


MAKERS = {"svg": make_svg, "mp3": make_mp3, "copy": make_copy}
TOOL_OF = {"svg": "rsvg-convert", "mp3": "lame"}


def build(args):
    src = os.path.abspath(args.src)
    out = os.path.abspath(args.out)
    work = os.path.abspath(args.work or out.rstrip("/\\") + "-work")
    jobs = max(1, args.jobs or os.cpu_count() or 1)
    if not os.path.isdir(src):
        print(f"build_assets: source folder not found: {src}", file=sys.stderr)
        return 2
    if os.path.commonpath([out, work]) in (out, work):
        print("build_assets: --out and --work must not contain each other", file=sys.stderr)
        return 2
    os.makedirs(out, exist_ok=True)
    os.makedirs(work, exist_ok=True)
    for name in os.listdir(work):
        if name.startswith("run-"):   # left behind by an interrupted run
            shutil.rmtree(os.path.join(work, name), ignore_errors=True)
    failures = []

    with concurrent.futures.ThreadPoolExecutor(max_workers=jobs) as pool:
        gen = run_scripts("svg", os.path.join(src, "gen"), work, "assets/gen", pool, failures)
        wav = run_scripts("wav", os.path.join(src, "sounds"), work, "assets/sounds", pool, failures)
        gen_dirs, wav_dirs = gen(), wav()
    chosen, all_assets = collect(src, gen_dirs, wav_dirs, failures)

    # Outputs of sources that are gone. Only files this build made earlier are ever removed.
    manifest = os.path.join(work, "manifest.txt")
    if os.path.isfile(manifest):
        with open(manifest, encoding="utf-8") as f:
            previous = {line.rstrip("\n") for line in f if line.strip()}
        for asset in sorted(previous - all_assets):
            path = os.path.join(out, asset)
            if os.path.isfile(path):
                say(f"remove {asset} (its source is gone)")
                os.remove(path)
        prune_empty_dirs(out)
    with open(manifest, "w", encoding="utf-8") as f:
        f.writelines(a + "\n" for a in sorted(all_assets))

    todo = [s for s in chosen.values() if not is_fresh(os.path.join(out, s.asset), s.path)]
    tools = {}
    for name in sorted({TOOL_OF[s.action] for s in todo if s.action in TOOL_OF}):
        tools[name] = shutil.which(getattr(args, name.replace("-", "_")) or name)
        if not tools[name]:
            package = {"rsvg-convert": "librsvg2-bin", "lame": "lame"}[name]
            print(f"build_assets: {name} not found; install the Debian package {package}", file=sys.stderr)
            return 2

    made = []

    def make(source):
        out_path = os.path.join(out, source.asset)
        try:
            problem = MAKERS[source.action](source, out_path, tools)
        except OSError as e:
            problem = str(e)
        if problem:
            mark_stale(out_path, source.path)
            return Failure(source.label, problem)
        # Counted, not listed: a line a picture would bury the build's own messages.
        made.append(source.asset)
        return None

    with concurrent.futures.ThreadPoolExecutor(max_workers=jobs) as pool:
        for failure in pool.map(make, sorted(todo, key=lambda s: s.asset)):
            if failure:
                failures.append(failure)
    # The renderer's meshes of the pictures now in the folder.
    failures += [Failure(picture, problem) for picture, problem in meshes.build(out, work, say)]

    say(f"assets: {len(chosen)} in {out}: {len(made)} made, {len(chosen) - len(todo)} up to date")
    if args.atlas_packer:
        failures += atlas_step(args, src, out, work)
    if failures:
        print(f"build_assets: {len(failures)} source(s) failed:", file=sys.stderr)
        for failure in failures:
            print("  " + str(failure).replace("\n", "\n    "), file=sys.stderr)
        return 1
    return 0


def atlas_step(args, src, out, work):
    """Each scene's pictures onto atlas pages of its own (tools/atlas.py)."""
    sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
    import atlas
    scenes = os.path.abspath(args.scenes or os.path.join(src, "..", "Classes"))
    return [Failure("atlas", problem) for problem in atlas.pack(out, scenes, args.atlas_packer,
                                                                  os.path.join(work, "atlas"), say)]


# ---------------------------------------------------------------------------------------------
# Checking a list of expected assets

def parse_users(text):
    return {p.strip() for p in text.split(",") if p.strip()} if text else None


def check(list_path, out, users):
    """Prints the listed assets missing in out; True when none is missing."""
    missing = []
    with open(list_path, encoding="utf-8") as f:
        rows = f.read().splitlines()[1:]
    for number, row in enumerate(rows, start=2):
        if not row.strip():
            continue
        cells = row.split("\t")
        if len(cells) < 2:
            print(f"{list_path}:{number}: expected two tab-separated columns", file=sys.stderr)
            missing.append(row)
            continue
        asset, used_by = cells[0], cells[1]
        if users is not None and not users & set(re.findall(r"[^,\s()]+", used_by)):
            continue
        if asset == MOO_PLACEHOLDER:
            asset = MOO_PATH
        if not os.path.isfile(os.path.join(out, asset)):
            missing.append(asset)
            print(asset)
    return not missing


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--src", help="the assets source folder (assets/ of the repository)")
    parser.add_argument("--out", required=True, help="the asset folder to make")
    parser.add_argument("--work", help="scratch folder kept between runs (default: <out>-work)")
    parser.add_argument("--jobs", type=int, help="parallel jobs (default: number of CPUs)")
    parser.add_argument("--rsvg-convert", help="the rsvg-convert program (default: found on PATH)")
    parser.add_argument("--lame", help="the lame program (default: found on PATH)")
    parser.add_argument("--atlas-packer", help="the atlas_page program: pack each scene's pictures onto "
                                               "atlas pages (without it, every picture stays on its own)")
    parser.add_argument("--scenes", help="with --atlas-packer: the folder of the scene classes "
                                         "(default: <src>/../Classes)")
    parser.add_argument("--check", metavar="TSV", help="list the rows of this asset list missing in --out")
    parser.add_argument("--only", help="with --check: only rows whose second column names one of these, "
                                       "e.g. MainScene,LoadScene")
    args = parser.parse_args(argv)
    if not args.src and not args.check:
        parser.error("give --src to build, --check to check, or both")

    status = 0
    if args.src:
        status = build(args)
    if args.check:
        if not check(args.check, os.path.abspath(args.out), parse_users(args.only)):
            status = status or 1
    return status


if __name__ == "__main__":
    sys.exit(main())
