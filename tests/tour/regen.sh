#!/bin/sh
# Regenerates the guided tour of README.md: runs KOVA on a fresh copy of
# data/ with tests/tour/tour.txt as its input and puts the session, as the
# copy file KOVA.TXT records it (prompts, typed lines and output), between
# the tour markers of the README. The content test runs the same input and
# checks that the README still shows exactly this transcript.
#
# Usage: tests/tour/regen.sh            (uses build/kova; build it first)
#        KOVA=other/kova tests/tour/regen.sh
set -e
root=$(cd "$(dirname "$0")/../.." && pwd)
kova=${KOVA:-$root/build/kova}
case $kova in /*) ;; *) kova=$(pwd)/$kova ;; esac
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cp -r "$root/data" "$work/data"
find "$work/data" -name .gitkeep -delete
mkdir "$work/tmp"
# A relative data directory keeps every path shown the same on every run.
(cd "$work" && env KOVA_SEED=1 TEMP="$work/tmp" "$kova" DIR=data NAG=N COLOUR=N \
  < "$root/tests/tour/tour.txt" > /dev/null)

# The session from the first prompt to the EXIT line, without CRs and
# trailing blanks.
{
  echo '```'
  tr -d '\r' < "$work/tmp/KOVA.TXT" | sed 's/ *$//' |
    awk 'started || /^>/ { started = 1; print } /^>EXIT$/ { exit }'
  echo '```'
} > "$work/block"

awk -v block="$work/block" '
  /^<!-- tour:end -->$/ { inside = 0 }
  !inside { print }
  /^<!-- tour:begin -->$/ { inside = 1; while ((getline line < block) > 0) print line }
' "$root/README.md" > "$work/README.md"
cp "$work/README.md" "$root/README.md"
