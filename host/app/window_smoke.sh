#!/bin/sh
# The desktop window under a virtual X server, in a home of its own: it must
# load the page, answer the page's first qz_pending (with the launch path
# given here) and quit by itself with status 0.
# Usage: window_smoke.sh PATH/TO/quirefold
set -u
bin=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$tmp/data" "$tmp/cache" "$tmp/config" "$tmp/run"
chmod 700 "$tmp/run"

xvfb-run -a -s "-screen 0 1600x1000x24" \
  env QUIREFOLD_SMOKE=1 HOME="$tmp" XDG_DATA_HOME="$tmp/data" XDG_CACHE_HOME="$tmp/cache" \
  XDG_CONFIG_HOME="$tmp/config" XDG_RUNTIME_DIR="$tmp/run" \
  dbus-run-session -- "$bin" "$tmp/launched.zine" >"$tmp/out" 2>"$tmp/err"
status=$?
cat "$tmp/out"

fail() {
  echo "window_smoke: $1" >&2
  echo "--- stderr of quirefold ---" >&2
  tail -n 40 "$tmp/err" >&2
  exit 1
}
[ "$status" -eq 0 ] || fail "quirefold exited with status $status"
grep -Eq '^smoke: qz_pending answered after [0-9]+ ms$' "$tmp/out" || fail "no qz_pending answer reported"
grep -q '^smoke: qz_pending gave 1 path(s)$' "$tmp/out" || fail "the launch path did not reach the page"
[ -d "$tmp/data/quirefold/webkit" ] || fail "no persistent web data folder under XDG_DATA_HOME"
echo "window_smoke: ok"
