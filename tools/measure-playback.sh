#!/bin/bash
# Measures playback on the robot against the simulated board: a 48-servo copy of the demo
# project with a motion of SECONDS seconds (a keyframe every second alternating two whole poses,
# both LEDs and the buzzer every five seconds) is played with `zqx70 robot play --timing`, and
# its figures are printed: the largest and mean lateness of a tick against the 100 ms grid, the
# grid points skipped and the most frames one tick sent.
#
#   tools/measure-playback.sh [BIN_FOLDER] [SECONDS]     (default build/bin and 60)
#
# It starts one zqx70-sim of its own and stops exactly that process (by its pid) at the end.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
bin=${1:-"$root/build/bin"}
seconds=${2:-60}
servos=48
work=$(mktemp -d /tmp/zqx-measure-XXXXXX)
sim_pid=
cleanup() {
    if [ -n "$sim_pid" ]; then
        kill "$sim_pid" 2>/dev/null || true
        wait "$sim_pid" 2>/dev/null || true
    fi
    rm -rf "$work"
}
trap cleanup EXIT

# The project: the demo's, its servo table grown to 48 rows like its second row.
mkdir -p "$work/demo/Pose" "$work/demo/Motion"
awk -v n=$servos '
    /^COUNT=/ && inpara { print "COUNT=" n; next }
    /^\[PARA\]/ { inpara = 1 }
    /^PARA=1,/ { template = $0 }
    /^PARA=/ { next }
    inpara && /^$/ {
        split(template, f, ",")
        for (i = 0; i < n; i++) {
            line = sprintf("PARA=%d,%d,S%03d,Servo %d", i, i + 1, i + 1, i + 1)
            for (k = 5; k <= length(f); k++) line = line "," f[k]
            print line
        }
        inpara = 0
    }
    { print }
' "$root/samples/demo/demo.prj" > "$work/demo/demo.prj"

pose() {  # NAME ANGLE
    {
        echo "ZQX7POSETX000120261213"
        echo "$servos"
        for ((id = 1; id <= servos; id++)); do
            printf 'S%03d%+06.1f0000008000320032\n' "$id" "$2"
        done
    } > "$work/demo/Pose/$1"
}
pose a.pos -20.0
pose b.pos 25.0

ticks=$((seconds * 10))
keyframes=$((seconds + 1))
{
    echo "ZQX7EMTNTX000120261213"
    echo "$keyframes"
    echo "00000000"
    for ((k = 0; k < keyframes; k++)); do
        t=$((k * 10))
        printf 'KFRM%06d\n' "$t"
        if ((k % 2 == 0)); then echo "PNMEa.pos"; else echo "PNMEb.pos"; fi
        if ((k % 5 == 0 && t < ticks)); then
            printf 'LD0010%08d%08d\n' "$t" 20
            printf 'LD0110%08d%08d\n' "$t" 20
            printf 'BZ01%08d%08d\n' "$t" 5
        fi
    done
} > "$work/demo/Motion/long.mtn"

"$bin/zqx70-sim" --link "$work/link" --servos "1-$servos" --project-id 20261212 \
    > "$work/sim.out" 2>&1 &
sim_pid=$!
for _ in $(seq 100); do
    grep -q "serving on" "$work/sim.out" && break
    sleep 0.1
done

"$bin/zqx70" --lang en robot --port "$work/link" play "$work/demo/demo.prj" long.mtn --timing
