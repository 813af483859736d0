#!/usr/bin/env bash
# Share of one core the game takes in a real window (a virtual X display) while a screen animates:
# each script is played twice, ending at once and after SECONDS more of the screen, and the extra
# CPU time is divided by the extra wall time. The peak memory is the longer run's.
# usage: bench/window/cpu.sh [BUILD_DIR] [SECONDS] [WIDTHxHEIGHT (750x1334)]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-$here/../../build/release}
seconds=${2:-20}
size=${3:-750x1334}
game=$build/bin/zaotang
if [[ -z "${DISPLAY:-}" ]]; then
    exec xvfb-run -a -s "-screen 0 1600x1600x24" "$0" "$build" "$seconds" "$size"
fi
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
run() {  # script extra-seconds -> "cpu wall peak-kB"
    local script=$1 extra=$2 tmp
    tmp=$(mktemp -d)
    { grep -v '^# args' "$script"; echo "advance $extra"; } >"$tmp/s.txt"
    local args
    args=$(sed -n 's/^# args: //p' "$script")
    # shellcheck disable=SC2086
    /usr/bin/time -f "%U %S %e %M" -o "$tmp/t" "$game" --script "$tmp/s.txt" --window --window-size "$size" $args \
        >/dev/null 2>&1 || {
        echo "script $script failed" >&2
        rm -rf "$tmp"
        return 1
    }
    awk '{print $1 + $2, $3, $4}' "$tmp/t"
    rm -rf "$tmp"
}
echo "window $size"
for script in "$here"/*.txt; do
    read -r c0 w0 _ < <(run "$script" 0)
    read -r c1 w1 m1 < <(run "$script" "$seconds")
    awk -v n="$(basename "$script" .txt)" -v c0="$c0" -v w0="$w0" -v c1="$c1" -v w1="$w1" -v m="$m1" \
        'BEGIN { printf "%-12s %5.1f %% of one core (%.2f s CPU over %.1f s), peak %.0f MB\n", n, 100 * (c1 - c0) / (w1 - w0), c1 - c0, w1 - w0, m / 1024 }'
done
