#!/usr/bin/env bash
# Plays the web build in headless Chromium by touch (tests/web): the page on a phone, the screens
# players hold (screenshots kept in build/web-test/), offline play and updates, vibrations.
# Installs Debian's chromium and the test's npm packages first; build the page with
# tools/web-build.sh before.
set -euo pipefail
cd "$(dirname "$0")/.."
[ -f build-web/index.html ] || { echo "web-test: no build-web/index.html; run tools/web-build.sh" >&2; exit 1; }
need=()
command -v chromium >/dev/null || need+=(chromium)
command -v node >/dev/null || need+=(nodejs)
command -v npm >/dev/null || need+=(npm)
if [ ${#need[@]} -gt 0 ]; then
  sudo_cmd=()
  if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
  echo "web-test: installing ${need[*]}"
  export DEBIAN_FRONTEND=noninteractive
  "${sudo_cmd[@]}" apt-get update -qq
  "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${need[@]}" >/dev/null
fi
major=$(node -p 'process.versions.node.split(".")[0]')
[ "$major" -ge 20 ] || { echo "web-test: playwright-core needs node 20 or newer, this is $(node --version)" >&2; exit 1; }
cd tests/web
[ -d node_modules/playwright-core ] || npm ci --no-audit --no-fund --silent
exec node --test --test-concurrency=1 play.test.mjs screens.test.mjs offline.test.mjs \
  haptics.test.mjs
