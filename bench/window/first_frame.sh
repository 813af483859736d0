#!/usr/bin/env bash
# The first frame in a real window (a virtual X display), from starting the program to its first
# present, beside the least SDL2 program that shows a frame: with the renderer SDL picks by itself
# and with SDL's software renderer; then both headless. Each figure is the median of RUNS starts.
# usage: bench/window/first_frame.sh [BUILD_DIR] [RUNS]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-$here/../../build/release}" && pwd)
runs=${2:-11}
shim=$build/bench/window/first_present.so
minimal=$build/bench/window/sdl_first_frame
game=${GAME:-$build/bin/zaotang}  # GAME: another build's game against the same yardstick
if [[ -z "${DISPLAY:-}" ]]; then
    exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$build" "$runs"
fi
export SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=x11
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
once() {  # command... -> milliseconds to the first present
    local out
    out=$(FIRST_PRESENT_T0=$(date +%s%N) LD_PRELOAD=$shim "$@" 2>&1 >/dev/null | grep -o 'first_present_ms=[0-9.]*' || true)
    echo "${out#first_present_ms=}"
}
median() {  # label command...
    local label=$1
    shift
    local all=()
    for ((i = 0; i < runs; ++i)); do all+=("$(once "$@")"); done
    printf '%s\n' "${all[@]}" | sort -n | awk -v n="$label" '{ v[NR] = $1 } END {
        printf "%-34s %7.1f ms (min %.1f, max %.1f)\n", n, v[int((NR + 1) / 2)], v[1], v[NR] }'
}
# The game's first start makes its data folder; the figures are of the starts after it.
"$game" --data-dir "$data" --summary >/dev/null 2>&1 || true
median "SDL2 program, default renderer" "$minimal"
median "SDL2 program, software renderer" env SDL_RENDER_DRIVER=software "$minimal"
median "game" "$game" --data-dir "$data" --no-guide
echo "headless (SDL_VIDEODRIVER=dummy)"
median "SDL2 program" env SDL_VIDEODRIVER=dummy "$minimal"
median "game" env SDL_VIDEODRIVER=dummy "$game" --data-dir "$data" --no-guide
