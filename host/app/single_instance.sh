#!/bin/sh
# One Quirefold per session: with the window running, a second launch with a
# .zine (as the file manager starts it) hands the file to the running window
# and ends, and the window brings the zine into its store.
# Usage: single_instance.sh PATH/TO/quirefold FIXTURE_ZINE_FOLDER
set -u
bin=$1
zine=$2
tmp=$(mktemp -d)
# The web view's helpers may still be closing their caches as the session ends.
trap 'rm -rf "$tmp" 2>/dev/null || rm -rf "$tmp"' EXIT
mkdir -p "$tmp/data" "$tmp/cache" "$tmp/config" "$tmp/run"
chmod 700 "$tmp/run"
"$bin" pack "$zine" -o "$tmp/Handed over.zine" >/dev/null || { echo "single_instance: pack failed" >&2; exit 1; }

cat >"$tmp/session.sh" <<'SESSION'
set -u
tmp=$1
bin=$2
"$bin" >"$tmp/first.out" 2>"$tmp/first.err" &
first=$!
# Until the first has its name on the bus and its page asks for paths.
i=0
until gdbus call --session --dest org.quirefold.Quirefold --object-path /org/quirefold/Quirefold \
    --method org.freedesktop.DBus.Peer.Ping >/dev/null 2>&1 && [ -d "$tmp/data/quirefold/webkit" ]; do
  i=$((i + 1)); [ $i -gt 300 ] && { echo "the first launch never came up"; kill $first; exit 1; }
  sleep 0.1
done
"$bin" "$tmp/Handed over.zine" >"$tmp/second.out" 2>"$tmp/second.err"
second=$?
[ $second -eq 0 ] || { echo "the second launch ended with $second"; kill $first; exit 1; }
kill -0 $first 2>/dev/null || { echo "the first launch is gone"; exit 1; }
# The running window takes the file in: a zine folder appears in its store.
i=0
until ls "$tmp/data/quirefold/Zines"/*/zine.json >/dev/null 2>&1; do
  i=$((i + 1)); [ $i -gt 300 ] && { echo "the handed file never reached the running window"; kill $first; exit 1; }
  sleep 0.1
done
kill $first
wait $first
exit 0
SESSION

xvfb-run -a -s "-screen 0 1600x1000x24" \
  env HOME="$tmp" XDG_DATA_HOME="$tmp/data" XDG_CACHE_HOME="$tmp/cache" XDG_CONFIG_HOME="$tmp/config" \
  XDG_RUNTIME_DIR="$tmp/run" dbus-run-session -- sh "$tmp/session.sh" "$tmp" "$bin" >"$tmp/out" 2>&1
status=$?
if [ $status -ne 0 ]; then
  echo "single_instance: $(cat "$tmp/out")" >&2
  tail -n 20 "$tmp/first.err" >&2
  exit 1
fi
grep -q "Handed over" "$tmp/data/quirefold/Zines"/*/zine.json || { echo "single_instance: not the handed zine" >&2; exit 1; }
echo "single_instance: ok"
