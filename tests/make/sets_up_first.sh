#!/bin/sh
# `make test` and `make run` on a fresh machine install what is missing
# before anything needs it: the first thing each would run is scripts/setup.
set -eu
root=$1
for goal in test run; do
  first=$(make -n -C "$root" "$goal" 2>/dev/null | grep -m1 -e 'scripts/setup' -e 'cmake' -e 'npm' || true)
  case $first in
    *scripts/setup*) ;;
    *) echo "make $goal runs '$first' before scripts/setup"; exit 1 ;;
  esac
done
