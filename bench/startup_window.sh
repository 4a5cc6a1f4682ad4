#!/bin/sh
# Start-up of the desktop window under a virtual X server: from main() to the
# page's first command (the chooser is on screen by then), over RUNS runs.
# Usage: bench/startup_window.sh [path/to/quirefold] [runs]
bin=${1:-build/native/host/quirefold}
runs=${2:-7}
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
i=0
while [ "$i" -lt "$runs" ]; do
  xvfb-run -a env QUIREFOLD_SMOKE=1 HOME="$home" XDG_DATA_HOME="$home/data" XDG_CACHE_HOME="$home/cache" \
    dbus-run-session -- "$bin" 2>/dev/null | sed -n 's/^smoke: qz_pending answered after \([0-9]*\) ms$/\1/p'
  i=$((i + 1))
done | sort -n | awk '{ v[NR] = $1 } END { printf "window: main() to the page'"'"'s first command, median of %d: %d ms\n", NR, v[int((NR + 1) / 2)] }'
