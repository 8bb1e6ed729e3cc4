#!/usr/bin/env bash
# The executable runs a content scene headless for a number of steps and rejects bad usage.
set -u
exe=$1
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

"$exe" --headless --steps 100 --scene sample --data-dir "$data" || fail "sample scene run exited $?"
"$exe" --help | grep -q -- "--headless" || fail "--help does not explain --headless"
"$exe" --bogus >/dev/null 2>&1; [ $? -eq 2 ] || fail "an unknown option must exit 2"
"$exe" --steps abc >/dev/null 2>&1; [ $? -eq 2 ] || fail "a bad number must exit 2"
"$exe" --headless --steps 1 --scene nosuch --data-dir "$data" 2>/dev/null; [ $? -eq 2 ] || fail "an unknown scene must exit 2"

# Broken content names the file, the object path and the field.
assets=$(mktemp -d)
trap 'rm -rf "$data" "$assets"' EXIT
mkdir -p "$assets/scenes"
echo '{"scenes": ["s"]}' > "$assets/project.json"
echo '{"objects": [{"name": "a", "components": [{"type": "Spinner", "degrees_per_second": 5}]}]}' > "$assets/scenes/s.json"
msg=$("$exe" --headless --steps 1 --assets "$assets" --data-dir "$data" 2>&1); rc=$?
[ $rc -eq 2 ] || fail "broken content must exit 2, got $rc"
echo "$msg" | grep -q "s.json: a: Spinner.degrees_per_second: expected \[x, y, z\]" || fail "unhelpful message: $msg"
echo ok
