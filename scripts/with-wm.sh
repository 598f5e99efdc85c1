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
wmlog="$(mktemp)"
trap 'kill ${wm_pid:-} ${xvfb_pid:-} 2>/dev/null; wait 2>/dev/null; rm -f "$numfile" "$wmlog"' EXIT
# openbox marks the root window once it manages the screen; one that ends before (seen when many start
# at once) is started again
managed=""
for _try in 1 2 3; do
    openbox >"$wmlog" 2>&1 &
    wm_pid=$!
    for _ in $(seq 600); do
        xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && { managed=1; break; }
        kill -0 "$wm_pid" 2>/dev/null || break
        sleep 0.05
    done
    [ -n "$managed" ] && break
    kill "$wm_pid" 2>/dev/null
    wait "$wm_pid" 2>/dev/null
done
if [ -z "$managed" ]; then
    echo "with-wm: the window manager did not start on $DISPLAY" >&2
    cat "$wmlog" >&2
    exit 2
fi
export BELLWIG_WINDOW_MANAGER=openbox
"$@"
