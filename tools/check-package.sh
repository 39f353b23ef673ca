#!/usr/bin/env bash
# Builds the Debian package in a build folder (cpack -G DEB) and checks its file list: the
# programs, the shipped data, the desktop entry, the icons and the manual pages.
# Usage: tools/check-package.sh [BUILD_DIR]   (default: build)
set -euo pipefail
build=${1:-build}
rm -f "$build"/zqx70_*.deb
(cd "$build" && cpack -G DEB >/dev/null)
packages=("$build"/zqx70_*.deb)
[ -f "${packages[0]}" ] || { echo "check-package: no package was made" >&2; exit 1; }
list=$(dpkg-deb -c "${packages[0]}" | awk '{print $NF}' | sed 's|^\./|/|')
missing=0
for f in /usr/bin/zqx70 /usr/bin/zqx70me /usr/bin/zqx70-sim \
    /usr/share/zqx70/ZaziraDavaroZQX70.ini /usr/share/zqx70/Data/Servo/Servo.def \
    /usr/share/applications/zqx70me.desktop \
    /usr/share/icons/hicolor/scalable/apps/zqx70me.svg \
    /usr/share/icons/hicolor/16x16/apps/zqx70me.png \
    /usr/share/icons/hicolor/48x48/apps/zqx70me.png \
    /usr/share/icons/hicolor/256x256/apps/zqx70me.png \
    /usr/share/man/man1/zqx70.1.gz /usr/share/man/man1/zqx70me.1.gz \
    /usr/share/man/man1/zqx70-sim.1.gz; do
    if ! grep -qxF -- "$f" <<<"$list"; then
        echo "check-package: $f is not in ${packages[0]}" >&2
        missing=1
    fi
done
# Every file of data/ is shipped.
while IFS= read -r f; do
    if ! grep -qxF -- "/usr/share/zqx70/$f" <<<"$list"; then
        echo "check-package: data/$f is not in ${packages[0]}" >&2
        missing=1
    fi
done < <(cd "$(dirname "$0")/../data" && find ZaziraDavaroZQX70.ini Data -type f)
# Only the three programs go to /usr/bin (no test programs).
extra=$(printf '%s\n' "$list" | grep '^/usr/bin/.' | grep -vxE '/usr/bin/(zqx70|zqx70me|zqx70-sim)' || true)
if [ -n "$extra" ]; then
    echo "check-package: unexpected programs: $extra" >&2
    missing=1
fi
control=$(dpkg-deb -f "${packages[0]}" Depends)
for dep in libqt6widgets6 qt6-qpa-plugins libc6; do
    case "$control" in
        *"$dep"*) ;;
        *) echo "check-package: Depends lacks $dep: $control" >&2; missing=1 ;;
    esac
done
[ $missing -eq 0 ] && echo "check-package: ${packages[0]} ok"
exit $missing
