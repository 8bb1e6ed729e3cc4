#!/usr/bin/env bash
# A save file the game cannot read or cannot set aside: the game warns truly, plays a level to
# its win screen from the defaults, and leaves the file exactly as it was (a whole save behind a
# permission fault is not damage, and nothing is written over it). Runs as an ordinary user:
# root reads and renames past any permission.
set -u
exe=$(realpath "$1")
fail() { echo "FAIL: $*"; exit 1; }
work=$(mktemp -d)
trap 'chmod -R u+rwx "$work" 2>/dev/null; rm -rf "$work"' EXIT
as_user=()
assets=$(realpath "$(dirname "$0")/../../assets")
if [ "$(id -u)" -eq 0 ]; then
  as_user=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
  chown nobody:nogroup "$work"
  # The build may sit where that user cannot reach (a private temp dir): play a copy.
  cp "$exe" "$work/tressrun" && cp -r "$assets" "$work/assets" || fail "cannot copy the game"
  chown -R nobody:nogroup "$work/tressrun" "$work/assets"
  exe=$work/tressrun assets=$work/assets
fi
run() { "${as_user[@]}" "$@"; }
# The directory's mode and owner, the save's entries and a regular file's bytes (the events log
# beside them may be made or grow, which moves the directory's time).
state() {
  (cd "$1" && stat -c '%A %U %G' . && ls -lad --time-style=+%s save.txt* &&
    if [ -f save.txt ]; then sha256sum save.txt; fi)
}
good='# tressrun save v1\nIndLevel 3\nMoney 44\n# end\n'

# name | how the data directory is set up | what the warning must say | what it must not say
cases=(
  "unreadable|printf \"$good\" >save.txt; chmod 000 save.txt|cannot be read: Permission denied; it is left as it is|damaged"
  "damaged in a read-only directory|printf '# tressrun save v1\nIndLevel 3\n' >save.txt; chmod 555 .|could not be moved aside (Permission denied); it is left as it is|moved to"
  "a directory|mkdir save.txt|is a directory; it is left as it is|empty file"
  "a FIFO|mkfifo save.txt|is not a regular file (a FIFO)|damaged"
  "a link to an endless device|ln -s /dev/zero save.txt|is not a regular file (a device)|damaged"
)
for c in "${cases[@]}"; do
  IFS='|' read -r name setup says not <<<"$c"
  dir=$work/$(tr ' ' _ <<<"$name")
  run mkdir "$dir"
  (cd "$dir" && run bash -c "$setup") || fail "$name: cannot set up"
  before=$(state "$dir")
  out=$(run timeout 120 "$exe" --headless --scene game --autoplay collect --until win \
    --assets "$assets" --data-dir "$dir" 2>&1 >/dev/null)
  rc=$?
  [ $rc -eq 0 ] || fail "$name: exit code $rc: $out"
  grep -qF -- "save file $dir/save.txt " <<<"$out" || fail "$name: the warning does not name the file: $out"
  grep -qF -- "$says" <<<"$out" || fail "$name: the warning lacks \"$says\": $out"
  grep -qF -- "$not" <<<"$out" && fail "$name: the warning says \"$not\": $out"
  grep -qF "does not save" <<<"$out" || fail "$name: no word that this run does not save: $out"
  after=$(state "$dir")
  [ "$after" = "$before" ] || fail "$name: the data directory changed: $(diff <(echo "$before") <(echo "$after"))"
done
echo "ok: ${#cases[@]} save files left as they were"
