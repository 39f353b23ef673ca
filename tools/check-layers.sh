#!/usr/bin/env bash
# Refuses an #include against the direction of the layers. Each source folder may include only
# the folders its row names (a folder always includes itself); Qt headers only in ui.
#
#   tools/check-layers.sh [ROOT]     ROOT: the source tree to check (default: this checkout)
#
# Exit 0 when every include goes the allowed way, 1 with one line per offending include.
set -uo pipefail
root="${1:-$(dirname "$0")/..}"
cd "$root" || exit 2

# folder -> folders it may include (space separated prefixes of include paths).
declare -A allowed=(
    [core/base]="core/base"
    [core/model]="core/base core/model"
    [core/link]="core/base core/model core/link"
    [core/editors]="core/base core/model core/link core/editors"
    [core/windows]="core/base core/model core/link core/windows"
    [core/view3d]="core/base core/model core/view3d"
    [core/shell]="core/"
    [ui/widgets]="core/ ui/widgets"
    [ui/editors]="core/ ui/widgets ui/editors"
    [ui/windows]="core/ ui/widgets ui/windows"
    [ui/view3d]="core/ ui/widgets ui/view3d"
    [ui/shell]="core/ ui/"
    [ui]="core/ ui/"
    [cli]="core/ cli/"
    [sim]="core/ sim/"
)

status=0
while IFS= read -r -d '' file; do
    rel="${file#src/}"
    folder="$(dirname "$rel")"
    # The longest row that names the file's folder or one of its parents.
    rule=""
    probe="$folder"
    while [ -n "$probe" ] && [ "$probe" != "." ]; do
        if [ -n "${allowed[$probe]+x}" ]; then
            rule="${allowed[$probe]}"
            break
        fi
        probe="$(dirname "$probe")"
    done
    if [ -z "$rule" ]; then
        echo "$file: folder src/$folder has no row in tools/check-layers.sh"
        status=1
        continue
    fi
    while IFS= read -r line; do
        number="${line%%:*}"
        text="${line#*:}"
        if [[ "$text" =~ \#include\ *\"([^\"]+)\" ]]; then
            target="${BASH_REMATCH[1]}"
            case "$target" in
                core/* | ui/* | cli/* | sim/*) ;;
                *) continue ;;  # a header of the same folder by its own name
            esac
            ok=0
            for prefix in $rule; do
                if [[ "$target" == "$prefix"* ]]; then
                    ok=1
                    break
                fi
            done
            if [ $ok -eq 0 ]; then
                echo "$file:$number: src/$folder may not include \"$target\" (allowed: $rule)"
                status=1
            fi
        elif [[ "$text" =~ \#include\ *\<(Q[A-Za-z]+|Qt[A-Za-z]*/) ]] && [[ "$folder" != ui* ]]; then
            echo "$file:$number: src/$folder may not include Qt headers"
            status=1
        fi
    done < <(grep -n '^[[:space:]]*#[[:space:]]*include' "$file")
done < <(find src -type f \( -name '*.h' -o -name '*.cpp' \) -print0 | sort -z)

if [ $status -ne 0 ]; then
    echo "Includes against the layer direction (see docs/ARCHITECTURE.md, Layers)."
fi
exit $status
