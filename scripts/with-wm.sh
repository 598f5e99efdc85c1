#!/bin/bash
# Runs a command on a display of its own with a real window manager (openbox), as a desktop user has:
# windows get the sizes, places and decorations a window manager gives them.
#   scripts/with-wm.sh COMMAND [ARGS...]
# The display is 1280x1024x24; the command sees BELLWIG_WINDOW_MANAGER=openbox.
set -u
screen="${BELLWIG_WM_SCREEN:-1280x1024x24}"
for n in $(seq 200 299); do
    [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] || { num=$n; break; }
done
[ -n "${num:-}" ] || { echo "with-wm: no free display" >&2; exit 2; }
Xvfb ":$num" -screen 0 "$screen" -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
trap 'kill $wm_pid $xvfb_pid 2>/dev/null; wait 2>/dev/null' EXIT
for _ in $(seq 100); do [ -e "/tmp/.X11-unix/X$num" ] && break; sleep 0.05; done
export DISPLAY=":$num"
openbox >/dev/null 2>&1 &
wm_pid=$!
# openbox marks the root window once it manages the screen
for _ in $(seq 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
    sleep 0.05
done
export BELLWIG_WINDOW_MANAGER=openbox
"$@"
