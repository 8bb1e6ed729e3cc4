#!/usr/bin/env bash
# Broken content: every case of tests/data/bad_content is refused with exit code 2 and a message
# naming the file, the object path and the field; nothing crashes. Cases expecting 0 load and
# play.
set -u
exe=$1
root=$2
fail() { echo "FAIL: $*"; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cases=0
for dir in "$root"/tests/data/bad_content/*/; do
  name=$(basename "$dir")
  { read -r code; read -r message; } <"$dir/expect"
  out=$("$exe" --headless --steps 30 --assets "$dir" --data-dir "$work/$name" 2>&1)
  rc=$?
  [ $rc -eq "$code" ] || fail "$name: exit code $rc, expected $code: $out"
  if [ "$code" -eq 0 ]; then
    [ -z "$out" ] || fail "$name: accepted content printed: $out"
  else
    grep -qF -- "$message" <<<"$out" || fail "$name: the message lacks \"$message\": $out"
    grep -qF "${dir%/}/$(cut -d: -f1 <<<"$message")" <<<"$out" ||
      fail "$name: the message does not give the file's path: $out"
  fi
  cases=$((cases + 1))
done
[ $cases -gt 0 ] || fail "no cases in $root/tests/data/bad_content"
echo "ok: $cases cases"
