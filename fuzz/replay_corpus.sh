#!/bin/sh
# Used by the replay tests: makes a seed corpus with the seed program (or "-" for none) in a
# private folder, then replays it and the other folders given through the target's replay
# program. Scratch files of the target go into the same private folder, removed at the end.
set -eu
seeds=$1
replay=$2
shift 2
work=$(mktemp -d "${TMPDIR:-/tmp}/varodyn-replay-XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir "$work/corpus" "$work/tmp"
if [ "$seeds" != - ]; then "$seeds" "$work/corpus"; fi
TMPDIR="$work/tmp" "$replay" "$work/corpus" "$@"
