#!/usr/bin/env bash
# Runs a command under a virtual display of its own. Xvfb picks a free display number itself
# (-displayfd), so runs side by side never share or steal one (xvfb-run -a races for it).
set -u
ready=$(mktemp)
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$ready" 2>/dev/null &
server=$!
for _ in $(seq 200); do
    [[ -s "$ready" ]] && break
    kill -0 "$server" 2>/dev/null || { echo "with-xvfb: Xvfb did not start" >&2; rm -f "$ready"; exit 1; }
    sleep 0.05
done
display=$(head -n1 "$ready")
rm -f "$ready"
[[ -n "$display" ]] || { echo "with-xvfb: Xvfb gave no display" >&2; kill "$server"; exit 1; }
DISPLAY=":$display" "$@"
status=$?
kill "$server" 2>/dev/null
wait "$server" 2>/dev/null
exit $status
