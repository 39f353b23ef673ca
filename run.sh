#!/usr/bin/env bash
# Starts the motion editor on the demo project with a simulated robot:
#   1. installs the missing Debian packages and builds the editor and the simulator;
#   2. copies samples/demo to build/demo-project (once; delete that folder to start over), so
#      that the repository's sample stays as it is when the editor saves;
#   3. starts zqx70-sim with 20 servos and the demo project's id, linked at
#      <runtime folder>/zqx70-robot, where the runtime folder is $XDG_RUNTIME_DIR/zqx70, or
#      /tmp/zqx70-<user id> without XDG_RUNTIME_DIR (the editor's Default Setting window lists
#      the simulators it finds there);
#   4. maps COM1 (the demo project's port) to that link in the [PORTS] section of
#      build/bin/ZaziraDavaroZQX70.ini;
#   5. runs build/bin/zqx70me with the arguments given (e.g. --lang ja) and the demo project,
#      and stops the simulator it started when the editor exits.
set -euo pipefail
cd "$(dirname "$0")"
root=$(pwd)

if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}${QT_QPA_PLATFORM:-}" ]; then
    echo "run.sh: no display (DISPLAY and WAYLAND_DISPLAY are empty); on a machine without one" >&2
    echo "        try: xvfb-run -a -s '-screen 0 1600x1000x24' ./run.sh" >&2
    exit 1
fi

./scripts/install-deps.sh
cmake --preset default >/dev/null
cmake --build --preset default --target zqx70me zqx70-sim

program="$root/build/bin"
demo="$root/build/demo-project"
if [ ! -f "$demo/demo.prj" ]; then
    rm -rf "$demo"
    cp -r "$root/samples/demo" "$demo"
fi
project_id=$(sed -n 's/^PRJID=\([0-9-]*\).*/\1/p' "$demo/demo.prj" | head -n 1)

if [ -n "${XDG_RUNTIME_DIR:-}" ]; then
    runtime="$XDG_RUNTIME_DIR/zqx70"
else
    runtime="/tmp/zqx70-$(id -u)"
fi
mkdir -p "$runtime"
chmod 700 "$runtime"
link="$runtime/zqx70-robot"

"$program/zqx70-sim" --link "$link" --servos 1-20 --project-id "${project_id:-0}" \
    >"$runtime/zqx70-sim.log" 2>&1 &
sim_pid=$!
stop_sim() {
    if kill -0 "$sim_pid" 2>/dev/null; then
        kill "$sim_pid"
        wait "$sim_pid" 2>/dev/null || true
    fi
}
trap stop_sim EXIT INT TERM

for _ in $(seq 100); do
    [ -L "$link" ] && break
    if ! kill -0 "$sim_pid" 2>/dev/null; then
        echo "run.sh: the simulator did not start:" >&2
        cat "$runtime/zqx70-sim.log" >&2
        exit 1
    fi
    sleep 0.1
done

# COM1 -> the simulator's link, in [PORTS] of the program folder's settings file.
ini="$program/ZaziraDavaroZQX70.ini"
awk -v link="$link" '
    BEGIN { done = 0; inPorts = 0 }
    /^\[/ {
        if (inPorts && !done) { print "COM1=" link; done = 1 }
        inPorts = (tolower($0) ~ /^\[ports\]/)
    }
    inPorts && tolower($0) ~ /^com1=/ { if (!done) { print "COM1=" link; done = 1 }; next }
    { print }
    END {
        if (inPorts && !done) { print "COM1=" link; done = 1 }
        if (!done) { print ""; print "[PORTS]"; print "COM1=" link }
    }' "$ini" >"$ini.run-sh" && mv "$ini.run-sh" "$ini"

echo "Simulated robot on $link (COM1), project $demo"
status=0
"$program/zqx70me" "$@" "$demo/demo.prj" || status=$?
exit $status
