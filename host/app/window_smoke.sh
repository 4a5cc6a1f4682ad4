#!/bin/sh
# The desktop window under a virtual X server, in a home of its own: it must
# load the page, answer the page's first qz_pending (with the launch path
# given here) and quit by itself with status 0. With "close", the window's
# close button is then pressed and the page must answer with qz_quit. The
# screen is SCREEN (1600x1000 unless given); WINDOW, when given, is the
# window's expected size and place ("1440x900 at 80,50").
# Usage: window_smoke.sh PATH/TO/quirefold [load|close] [SCREEN [WINDOW]]
set -u
bin=$1
mode=${2:-load}
screen=${3:-1600x1000}
window=${4:-}
[ "$mode" = load ] && smoke=1 || smoke=close
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$tmp/data" "$tmp/cache" "$tmp/config" "$tmp/run"
chmod 700 "$tmp/run"

xvfb-run -a -s "-screen 0 ${screen}x24" \
  env QUIREFOLD_SMOKE=$smoke HOME="$tmp" XDG_DATA_HOME="$tmp/data" XDG_CACHE_HOME="$tmp/cache" \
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
if [ -n "$window" ]; then
  grep -q "^smoke: window $window\$" "$tmp/out" || fail "the window did not open as $window on a $screen screen"
fi
if [ "$mode" = close ]; then
  grep -q '^smoke: the page answered qz-close with qz_quit after [0-9]* ms$' "$tmp/out" ||
    fail "the page did not answer the close button with qz_quit"
fi
[ -d "$tmp/data/quirefold/webkit" ] || fail "no persistent web data folder under XDG_DATA_HOME"
echo "window_smoke ($mode): ok"
