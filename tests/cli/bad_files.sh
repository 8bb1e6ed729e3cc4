#!/usr/bin/env bash
# Content files that are no files: a directory, a FIFO, an endless device or a file too large
# in the place of one. The game refuses each with exit code 2 and a message naming it, at once:
# it neither waits on a FIFO nor reads a device until memory runs out.
set -u
exe=$1
root=$2
fail() { echo "FAIL: $*"; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fixture=$root/tests/data/bad_content/start_and_finish_only

# what | the file | how it is replaced | what the message says after the file's name
cases=(
  "project as a directory|project.json|mkdir|is a directory"
  "project as a FIFO|project.json|mkfifo|is not a regular file (a FIFO)"
  "a scene as an endless device|scenes/s.json|ln -s /dev/zero|is not a regular file (a device)"
  "a template as a FIFO|templates/piece.json|mkfifo|is not a regular file (a FIFO)"
  "a template of 17 MiB|templates/piece.json|truncate -s 17M|is larger than 16 MiB"
  "materials as a FIFO|materials.json|mkfifo|is not a regular file (a FIFO)"
  "physics as an endless device|physics.json|ln -s /dev/zero|is not a regular file (a device)"
)
for c in "${cases[@]}"; do
  IFS='|' read -r what file how says <<<"$c"
  dir=$work/$(tr ' ' _ <<<"$what")
  cp -r "$fixture" "$dir"
  rm -f "$dir/$file"
  $how "$dir/$file" || fail "$what: cannot set up"
  out=$(timeout 60 "$exe" --headless --steps 5 --assets "$dir" --data-dir "$dir/data" 2>&1)
  rc=$?
  [ $rc -eq 2 ] || fail "$what: exit code $rc, expected 2: ${out:0:300}"
  grep -qF -- "$dir/$file: $says" <<<"$out" || fail "$what: the message lacks \"$file: $says\": $out"
done
echo "ok: ${#cases[@]} cases"
