#!/usr/bin/env bash
# The installed game: `cmake --install` lays out bin/tressrun, the content in share/tressrun, a
# desktop entry and its icon; the installed binary reports its version and, headless, plays a
# level on the installed content (not the source tree's), also after the tree is moved
# elsewhere. CI also runs it on a build of the game alone, as tools/play.sh makes it.
set -u
exe=$1
build=$(dirname "$exe")
probe="$build/tressrun_png_probe"
fail() { echo "FAIL: $*"; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cmake --install "$build" --prefix "$work/usr" >"$work/install.log" 2>&1 ||
  fail "cmake --install exited $?: $(cat "$work/install.log")"
bin="$work/usr/bin/tressrun"
share="$work/usr/share"
[ -x "$bin" ] || fail "no executable bin/tressrun"
[ -f "$share/tressrun/project.json" ] || fail "no share/tressrun/project.json"
[ -f "$share/tressrun/scenes/title.json" ] || fail "no share/tressrun/scenes/title.json"

desktop="$share/applications/tressrun.desktop"
[ -f "$desktop" ] || fail "no share/applications/tressrun.desktop"
grep -qx 'Type=Application' "$desktop" || fail "the desktop entry is not an application"
grep -qx 'Exec=tressrun' "$desktop" || fail "the desktop entry does not run tressrun"
grep -qx 'Icon=tressrun' "$desktop" || fail "the desktop entry names no tressrun icon"
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$desktop" || fail "desktop-file-validate refuses the entry"
fi
icon="$share/icons/hicolor/256x256/apps/tressrun.png"
[ -f "$icon" ] || fail "no icon in share/icons/hicolor/256x256/apps"
if [ -x "$probe" ]; then
  [ "$("$probe" "$icon" size)" = "256 256" ] || fail "the icon is $("$probe" "$icon" size), not 256 256"
fi

"$bin" --version | grep -Eqx 'tressrun [0-9]+\.[0-9]+\.[0-9]+' || fail "--version says: $("$bin" --version)"

# The installed game plays a level to its end on the installed content.
run_from() {
  local root=$1
  local log="$work/run.log" result="$work/result"
  "$root/bin/tressrun" --headless --level 0 --autoplay collect --until end --data-dir "$work/data" \
    --verbose >"$result" 2>"$log" || fail "the game in $root exited $?: $(cat "$log")"
  grep -qF "assets from $root/share/tressrun" "$log" ||
    fail "the game in $root did not use its installed content: $(grep 'assets from' "$log")"
  grep -Eq '^\{"level":0,"result":"(win|lose)"' "$result" ||
    fail "the game in $root did not play level 0 to its end: $(cat "$result")"
}
run_from "$work/usr"
mv "$work/usr" "$work/elsewhere"
run_from "$work/elsewhere"

# What it runs is the installed copy: damage it and the error names the installed file.
echo '{' > "$work/elsewhere/share/tressrun/scenes/title.json"
msg=$("$work/elsewhere/bin/tressrun" --headless --steps 1 --data-dir "$work/data" 2>&1); rc=$?
[ $rc -eq 2 ] || fail "broken installed content must exit 2, got $rc"
echo "$msg" | grep -qF "$work/elsewhere/share/tressrun/scenes/title.json" ||
  fail "the error does not name the installed file: $msg"
echo ok
