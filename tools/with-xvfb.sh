#!/usr/bin/env bash
# Runs a command on a virtual X display of its own, with Qt's xcb platform and Mesa's software
# renderer, and stops that display afterwards (and only that one).
#
#   tools/with-xvfb.sh COMMAND [ARGS...]
#
# The X server chooses a free display number itself (-displayfd), so several of these can run
# at once (ctest -j). The exit status is the command's.
set -uo pipefail
[ $# -gt 0 ] || { echo "usage: $0 COMMAND [ARGS...]" >&2; exit 2; }

dir="$(mktemp -d "${TMPDIR:-/tmp}/zqx-xvfb.XXXXXX")"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$dir/display" >"$dir/log" 2>&1 &
server=$!
cleanup() {
    kill "$server" 2>/dev/null
    wait "$server" 2>/dev/null
    rm -rf "$dir"
}
trap cleanup EXIT

for _ in $(seq 200); do
    [ -s "$dir/display" ] && break
    if ! kill -0 "$server" 2>/dev/null; then
        echo "with-xvfb: the X server did not start:" >&2
        cat "$dir/log" >&2
        exit 2
    fi
    sleep 0.05
done
display="$(head -n1 "$dir/display")"
[ -n "$display" ] || { echo "with-xvfb: no display number from the X server" >&2; exit 2; }

export DISPLAY=":$display"
export QT_QPA_PLATFORM=xcb
export LIBGL_ALWAYS_SOFTWARE=1
"$@"
