#!/bin/sh
# `make install DESTDIR=…` into a staged tree: the files the desktop needs are
# where it looks for them, the validators accept them, the .zine type is
# known once the MIME database is built, and `make uninstall` takes it all away.
# Usage: install_layout.sh SOURCE_DIR BUILD_DIR
set -eu
src=$1
build=$2
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
fail() { echo "install_layout: $*" >&2; exit 1; }

make -s -C "$src" install-only NATIVE="$build" DESTDIR="$stage" PREFIX=/usr >/dev/null
share=$stage/usr/share
files="usr/bin/quirefold
usr/libexec/quirefold/quirefold-window
usr/share/applications/org.quirefold.Quirefold.desktop
usr/share/mime/packages/org.quirefold.Quirefold.xml
usr/share/metainfo/org.quirefold.Quirefold.metainfo.xml
usr/share/icons/hicolor/scalable/apps/org.quirefold.Quirefold.svg"
for size in 16 24 32 48 64 128 256 512; do
  files="$files
usr/share/icons/hicolor/${size}x${size}/apps/org.quirefold.Quirefold.png"
done
for f in $files; do [ -f "$stage/$f" ] || fail "missing $f"; done
[ -x "$stage/usr/bin/quirefold" ] || fail "the program is not executable"
# The installed program finds the installed window program (which answers serve --help).
"$stage/usr/bin/quirefold" serve --help | grep -q serve || fail "quirefold does not start its window program"

desktop-file-validate "$share/applications/org.quirefold.Quirefold.desktop" || fail "desktop-file-validate"
grep -q '^Comment\[fr\]=' "$share/applications/org.quirefold.Quirefold.desktop" || fail "no French comment"
grep -q '^MimeType=application/x-quirefold;$' "$share/applications/org.quirefold.Quirefold.desktop" || fail "no MIME type"
appstreamcli validate --no-net "$share/metainfo/org.quirefold.Quirefold.metainfo.xml" >/dev/null || fail "appstreamcli validate"

update-mime-database "$share/mime"
printf '%%PDF-1.7\n%%\342\343\317\323\n' > "$stage/x.zine"
cp "$stage/x.zine" "$stage/plain.pdf"
cp "$stage/x.zine" "$stage/noname"
# Without a desktop session xdg-mime asks file(1), which knows nothing of the
# shared MIME database; a GNOME session's answer comes from that database.
query() {
  XDG_CURRENT_DESKTOP=GNOME XDG_DATA_DIRS="$share:/usr/share" XDG_DATA_HOME="$stage/home" \
    xdg-mime query filetype "$1" 2>/dev/null
}
[ "$(query "$stage/x.zine")" = application/x-quirefold ] || fail "x.zine is $(query "$stage/x.zine")"
# An ordinary PDF stays one, named or not.
[ "$(query "$stage/plain.pdf")" = application/pdf ] || fail "plain.pdf is $(query "$stage/plain.pdf")"
[ "$(query "$stage/noname")" = application/pdf ] || fail "noname is $(query "$stage/noname")"

make -s -C "$src" uninstall NATIVE="$build" DESTDIR="$stage" PREFIX=/usr >/dev/null
for f in $files; do [ ! -e "$stage/$f" ] || fail "uninstall left $f"; done
echo "install_layout: ok"
