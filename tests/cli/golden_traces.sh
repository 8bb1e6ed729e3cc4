#!/usr/bin/env bash
# Play is unchanged unless a commit means to change it: every bot's trace of levels 0-59 matches
# the recorded digests (tools/golden-traces.sh record writes them anew).
set -u
exe=$1
src=$2
# Under the sanitizers the same traces take minutes; the plain build proves them.
if ldd "$exe" 2>/dev/null | grep -q libasan; then
  echo "skipped under the sanitizers"
  exit 0
fi
"$src/tools/golden-traces.sh" check "$exe"
