#!/usr/bin/env bash
# Every command that `zqx70 --help` lists is in the manual page, and the page names every
# program option of the help. Usage: man_page_test.sh ZQX70 PAGE
set -euo pipefail
tool=$1
page=$2
help=$("$tool" --help)
# The page's text with troff's escapes for the hyphen and font changes taken out.
text=$(sed -e 's/\\-/-/g' -e 's/\\f[BIRP]//g' -e 's/\\e/\\/g' "$page")

# The commands: the first word of a two-space line followed by an argument (check, robot, ...),
# and of a four-space line under robot, with the second word after servo, trims and memory.
commands=$(
    printf '%s\n' "$help" | awk '
        /^  [a-z][a-z-]* +[-A-Z[]/ { print $1; next }
        /^    [a-z]/ {
            if ($1 == "servo" || $1 == "trims" || $1 == "memory") { print $1 " " $2 }
            else { print $1 }
        }' | sort -u
)
[ -n "$commands" ] || { echo "man_page_test: no commands found in the help" >&2; exit 1; }
missing=0
while IFS= read -r command; do
    if ! grep -qF -- "$command" <<<"$text"; then
        echo "man_page_test: '$command' of the help is not in $page" >&2
        missing=1
    fi
done <<<"$commands"
for option in $(printf '%s\n' "$help" | grep -oE -- '--[a-z][a-z-]+' | sort -u); do
    if ! grep -qF -- "$option" <<<"$text"; then
        echo "man_page_test: option $option of the help is not in $page" >&2
        missing=1
    fi
done
exit $missing
