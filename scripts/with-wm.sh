#!/bin/bash
# Runs a command on a display of its own with a real window manager (openbox), as a desktop user has:
# windows get the sizes, places and decorations a window manager gives them.
#   scripts/with-wm.sh COMMAND [ARGS...]
# The display is 1280x1024x24; the command sees BELLWIG_WINDOW_MANAGER=openbox. Several may run at once:
# the X server picks a free display number itself.
set -u
screen="${BELLWIG_WM_SCREEN:-1280x1024x24}"
numfile="$(mktemp)"
trap 'kill ${wm_pid:-} ${xvfb_pid:-} 2>/dev/null; wait 2>/dev/null; rm -f "$numfile"' EXIT
exec 9>"$numfile"
Xvfb -displayfd 9 -screen 0 "$screen" -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
exec 9>&-
for _ in $(seq 200); do [ -s "$numfile" ] && break; sleep 0.05; done
num="$(tr -dc 0-9 < "$numfile")"
[ -n "$num" ] || { echo "with-wm: the X server did not start" >&2; exit 2; }
export DISPLAY=":$num"
openbox >/dev/null 2>&1 &
wm_pid=$!
# openbox marks the root window once it manages the screen
managed=""
for _ in $(seq 600); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && { managed=1; break; }
    kill -0 "$wm_pid" 2>/dev/null || break
    sleep 0.05
done
[ -n "$managed" ] || { echo "with-wm: the window manager did not start on $DISPLAY" >&2; exit 2; }
export BELLWIG_WINDOW_MANAGER=openbox
"$@"
