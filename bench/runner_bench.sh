#!/usr/bin/env bash
# The headless runner's speed in seconds of game time per second of wall time: the engine demo with
# 200 spinning sprites and, when its binary is given, the game's title screen, each playing `wait 60`
# (the game's scenes one by one: headless_bench.py).
# Each figure is the median of a few runs of the whole program (start-up included); start-up alone
# (a script of `wait 0`) is shown too.
# usage: runner_bench.sh ENGINE_DEMO [GAME]
set -euo pipefail

demo=${1:?usage: runner_bench.sh ENGINE_DEMO [GAME]}
game=${2:-}
game_seconds=60
runs=${RUNNER_BENCH_RUNS:-3}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
printf 'wait %s\n' "$game_seconds" >"$work/play.txt"
printf 'wait 0\n' >"$work/start.txt"
mkdir -p "$work/writable"

# Median wall seconds of $runs runs of the command given.
wall() {
    local times=() t0 t1 i
    for ((i = 0; i < runs; i++)); do
        t0=$EPOCHREALTIME
        if ! "$@" >/dev/null 2>"$work/stderr"; then
            echo "runner bench: failed: $*" >&2
            tail -5 "$work/stderr" >&2
            return 1
        fi
        t1=$EPOCHREALTIME
        times+=("$(awk -v a="$t0" -v b="$t1" 'BEGIN { printf "%.3f", b - a }')")
    done
    printf '%s\n' "${times[@]}" | sort -n | sed -n "$(((runs + 1) / 2))p"
}

rows=()
# One table row: name, then the program and its options (the script option comes last).
measure() {
    local name=$1
    shift
    local start played
    start=$(wall "$@" "$work/start.txt") || return 1
    played=$(wall "$@" "$work/play.txt") || return 1
    rows+=("$(awk -v n="$name" -v g="$game_seconds" -v s="$start" -v p="$played" 'BEGIN {
        rest = p - s; printf "| %s | %d | %.2f | %.2f | %.0f | %.0f |", n, g, p, s, g / p, (rest > 0 ? g / rest : 0) }')")
}

measure "engine demo, 200 sprites" env DEMO_SPRITES=200 "$demo" --headless --assets "$work" \
    --writable "$work/writable" --script
if [[ -n "$game" ]]; then
    if [[ -x "$game" ]]; then
        measure "game, title screen" "$game" --headless --writable "$work/writable" --script
    else
        echo "runner bench: no game binary at $game" >&2
    fi
fi

echo "| scene | game s | wall s | start-up s | game s / wall s | without start-up |"
echo "|---|---:|---:|---:|---:|---:|"
printf '%s\n' "${rows[@]}"
