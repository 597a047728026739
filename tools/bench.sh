#!/usr/bin/env bash
# Builds the release configuration and runs the benchmarks: our renderer against SDL's own 2D
# renderer, the headless runner's game seconds per wall second (the engine demo, and every scene of
# the game), and one run through the farm chapter with its peak memory, texture cache bytes, draw
# calls and game-thread time a frame, its scene changes at a device's pace (latency to the new
# scene's first frame, longest frame), each scene's draw calls with and without the atlas pages, and
# the web build in headless Chromium (bench/web_bench.mjs), its main thread and pixels
# (bench/web_audit.mjs, with Lighthouse pinned in bench/lighthouse), and the same site over a
# throttled link of our own at 1.6 Mbit/150 ms and 9 Mbit/60 ms, the offline worker on and off
# (bench/web_link_bench.mjs). The renderers also replay each scene's busiest frame of the game tests
# (recorded first with VELLOMAR_FRAMES_DRAWN) at 960x640 and 2400x1080
# beside the fill limit, and the title's start-up to its first frame is timed (bench/startup_bench.py).
# Prints a summary at the end; the full outputs stay in build/release/bench-results/. Options are
# passed to the renderer benchmark (Google Benchmark's, e.g. --benchmark_repetitions=5);
# HEADLESS_BENCH_REPS sets the game runs' repetitions (3); BENCH_GAME_FRAMES the frames a side of
# each replayed game frame (50).
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh && bash tools/web_setup.sh
jobs=$(nproc 2>/dev/null || echo 2)

cmake --preset release >/dev/null
cmake --build build/release -j"$jobs" --target bench_targets
out=build/release/bench-results
mkdir -p "$out"
game=build/release/app/vellomar
# The game is optional here: without it only the engine demo is timed.
if ! cmake --build build/release -j"$jobs" --target vellomar >"$out/game-build.log" 2>&1; then
    echo "bench: the game does not build (see $out/game-build.log); timing the engine demo only" >&2
    game=""
fi

# Each scene's busiest frame, from the game tests played with the recorder on.
frames=""
if [[ -n "$game" ]]; then
    rm -f "$out/frames.txt"
    if VELLOMAR_FRAMES_DRAWN="$PWD/$out/frames.txt" ctest --test-dir build/release -j4 -L scripted >"$out/frames-record.log" 2>&1; then
        frames="$PWD/$out/frames.txt"
    else
        echo "bench: recording the game's frames failed (see $out/frames-record.log)" >&2
    fi
fi
BENCH_FRAMES="$frames" build/release/bench/renderer_bench --benchmark_repetitions=3 --benchmark_min_time=1 \
    --benchmark_out="$out/renderer.json" --benchmark_out_format=json "$@" | tee "$out/renderer.txt"
bench/runner_bench.sh build/release/tests/engine_demo | tee "$out/runner.txt"
: >"$out/headless.txt"
: >"$out/startup.txt"
[[ -n "$game" ]] && python3 bench/startup_bench.py "$game" build/release/assets | tee "$out/startup.txt"
: >"$out/atlas.txt"
if [[ -n "$game" ]]; then
    python3 bench/headless_bench.py "$game" build/release/assets --reps "${HEADLESS_BENCH_REPS:-3}" |
        tee "$out/headless.txt"
    # Each scene's most draw calls in the game tests, without and with the atlas pages.
    echo "### Draw calls a frame, each scene in the game tests, every frame drawn" >"$out/atlas.txt"
    echo >>"$out/atlas.txt"
    python3 tools/atlas.py calls build/release | tee -a "$out/atlas.txt" ||
        echo "bench: the draw-call runs failed" >&2
fi

# The page audit's own tool, pinned by bench/lighthouse's lock, in a folder of its own: fetched
# from npm's registry once, offline after. Without it the audit is left out.
lighthouse=""
lh_dir=build/bench-tools/lighthouse
if command -v npm >/dev/null; then
    if [[ ! -x "$lh_dir/node_modules/.bin/lighthouse" ]] || ! cmp -s bench/lighthouse/package-lock.json "$lh_dir/package-lock.json"; then
        mkdir -p "$lh_dir"
        cp bench/lighthouse/package.json bench/lighthouse/package-lock.json "$lh_dir/"
        (cd "$lh_dir" && npm ci --no-audit --no-fund >"$PWD/../lighthouse-install.log" 2>&1) ||
            echo "bench: cannot install lighthouse (see build/bench-tools/lighthouse-install.log); no audit" >&2
    fi
    [[ -x "$lh_dir/node_modules/.bin/lighthouse" ]] && lighthouse="$PWD/$lh_dir/node_modules/.bin/lighthouse"
fi

# The web build in headless Chromium: the title's first frame, bytes, the wash at a device's pace;
# then its main thread and pixels (the audit, long tasks at a phone's size, the phone's frame).
: >"$out/web.txt"
: >"$out/web-audit.txt"
if [[ -n "$game" ]]; then
    if bash tools/web_build.sh >"$out/web-build.log" 2>&1 &&
        python3 tests/web/chain_script.py --bin "$game" --assets build/release/assets --work "$out/web-work" >/dev/null; then
        node bench/web_bench.mjs build/web/site "$out/web-work/chain.txt" | tee "$out/web.txt" ||
            echo "bench: the web bench failed" >&2
        node bench/web_audit.mjs build/web/site "$out/web-work/chain.txt" "$lighthouse" | tee "$out/web-audit.txt" ||
            echo "bench: the web audit failed" >&2
    else
        echo "bench: the web build failed (see $out/web-build.log)" >&2
    fi
    # The same site over a throttled link of our own (loopback only), worker on and off.
    if [[ -d build/web/site ]]; then
        echo >>"$out/web.txt"
        node bench/web_link_bench.mjs build/web/site | tee -a "$out/web.txt" || echo "bench: the link bench failed" >&2
    fi
fi

cpu=$(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2- | sed 's/^ *//')
{
    echo
    echo "## Summary ($(date -u +%Y-%m-%d), $(nproc) cores, ${cpu:-unknown CPU}, load $(cut -d' ' -f1-3 /proc/loadavg))"
    echo
    grep -E '^(ours|SDL):' "$out/renderer.txt"
    echo
    echo "Renderer, one frame of N sprites (median of the repetitions):"
    echo
    sed -n '/^| sprites/,$p' "$out/renderer.txt"
    echo
    sed -n '/^### Game frames/,/^game frames [0-9]/p' "$out/renderer.txt"
    echo
    echo "Start-up to the title's first frame:"
    echo
    cat "$out/startup.txt"
    echo
    echo "Headless runner, engine demo:"
    echo
    cat "$out/runner.txt"
    echo
    cat "$out/headless.txt"
    echo
    cat "$out/atlas.txt"
    echo
    cat "$out/web.txt"
    echo
    cat "$out/web-audit.txt"
} | tee "$out/summary.md"
