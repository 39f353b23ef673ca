#!/usr/bin/env bash
# Installs the build into a temporary prefix, runs the installed programs with a temporary home
# and checks that their files land in the per-user folders and nothing is written into the
# prefix. Usage: install_test.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build=$1
source=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix="$work/prefix"
home="$work/home"
mkdir -p "$home"

fail() {
    echo "install_test: $*" >&2
    exit 1
}

cmake --install "$build" --prefix "$prefix" >/dev/null
for f in bin/zqx70 bin/zqx70me bin/zqx70-sim share/zqx70/ZaziraDavaroZQX70.ini \
    share/zqx70/Data/Servo share/applications/zqx70me.desktop \
    share/icons/hicolor/scalable/apps/zqx70me.svg share/icons/hicolor/48x48/apps/zqx70me.png \
    share/man/man1/zqx70.1.gz share/man/man1/zqx70me.1.gz share/man/man1/zqx70-sim.1.gz; do
    [ -e "$prefix/$f" ] || fail "$f is not installed"
done

listing() { (cd "$prefix" && find . -printf '%p %s %T@ %m\n' | sort); }
before=$(listing)

run() {
    # A clean environment: the temporary home and only what the programs need.
    env -i HOME="$home" PATH="/usr/bin:/bin" LANG=C.UTF-8 QT_QPA_PLATFORM=offscreen "$@"
}

# The tool: transfer writes the HEX file to the data folder, then its programmer fails on a
# port that does not exist; the settings file is copied on first use.
demo="$work/demo"
cp -r "$source/samples/demo" "$demo"
cd "$work"
run "$prefix/bin/zqx70" --help >/dev/null
set +e
run "$prefix/bin/zqx70" transfer "$demo/demo.prj" --port "$work/no-such-port" >"$work/transfer.log" 2>&1
set -e
[ -f "$home/.config/zqx70/ZaziraDavaroZQX70.ini" ] ||
    fail "the settings file was not copied into ~/.config/zqx70 ($(cat "$work/transfer.log"))"
cmp -s "$home/.config/zqx70/ZaziraDavaroZQX70.ini" "$prefix/share/zqx70/ZaziraDavaroZQX70.ini" ||
    fail "the copied settings file differs from the shipped one"
[ -f "$home/.local/share/zqx70/Data/System/trnsFLS0.hex" ] ||
    fail "the HEX file is not in ~/.local/share/zqx70/Data/System ($(cat "$work/transfer.log"))"

# The editor with XDG folders of its own: the settings go there, a picture is taken.
run env XDG_CONFIG_HOME="$work/cfg" XDG_DATA_HOME="$work/dat" \
    "$prefix/bin/zqx70me" --lang en --screenshot "$work/shot.png" >"$work/editor.log" 2>&1 ||
    fail "the installed editor failed: $(cat "$work/editor.log")"
[ -s "$work/shot.png" ] || fail "the installed editor took no picture"
[ -f "$work/cfg/zqx70/ZaziraDavaroZQX70.ini" ] ||
    fail "the editor's settings file is not in \$XDG_CONFIG_HOME/zqx70"

after=$(listing)
[ "$before" = "$after" ] || fail "the prefix changed: $(diff <(echo "$before") <(echo "$after"))"
echo "install_test: ok"
