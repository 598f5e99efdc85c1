#!/bin/sh
# Times the program from exec until its main window is mapped, on a normal start (today's archive
# exists) and on the first start of a day (no archive yet), on a database folder of your choice, with
# its resident memory two seconds after the map of a normal start.
# usage (on a display, e.g. under xvfb-run): bench/startup.sh BIN_DIR DATABASE_DIR [RUNS [OTHER_BIN_DIR]]
#   BIN_DIR: the build's bin folder (bellwig and its resources); DATABASE_DIR: the seven table files
#   (bench_open generates them); OTHER_BIN_DIR: another build's bin folder (an earlier version), timed
#   in the same rounds. Works on copies in a temporary folder. The time is taken by bench_mapwatch
#   (built beside the benchmarks), which watches the X server for the window's map. The rounds
#   alternate: in each, a first start of a day and a normal start for each program, then the empty
#   toolkit frame twice: as the toolkit starts it (the floor of any start here) and without GTK's
#   OpenGL probe, as the program starts the toolkit (app/toolkitstart.h), against which the program's
#   own work shows. Each round also reads the seven table files once (bench_plainread), and every start
#   is set beside the plain read plus the fair floor: the least a start that loads them could take.
#   Each round also starts the bare window (bench_barewindow, under GDK_GL=disable too): the controls
#   of the program's first window made straight with the toolkit, the toolkit's floor for that window.
#   Every timed run follows a pause of BELLWIG_BENCH_PAUSE seconds (3 unless set): a virtual machine that
#   hands freed memory back to its host (free page reporting, after about 2 s) then gives every start its
#   fresh memory the same way, whatever ran just before it.
BIN=$1; DB=$2; RUNS=${3:-5}; OTHER=$4
PAUSE=${BELLWIG_BENCH_PAUSE:-3}
WATCH=$(dirname "$(realpath "$BIN")")/bench/bench_mapwatch
EMPTY=$(dirname "$WATCH")/bench_emptyframe
BARE=$(dirname "$WATCH")/bench_barewindow
PLAIN=$(dirname "$WATCH")/bench_plainread
for tool in "$WATCH" "$EMPTY" "$BARE" "$PLAIN"; do
    [ -x "$tool" ] || { echo "build $(basename "$tool") first ($tool)" >&2; exit 2; }
done
# An application folder for the program of bin folder $2, at $1, on a copy of the database.
make_app() {
    mkdir -p "$1/resources/config" "$1/resources/backup"
    cp "$2/bellwig" "$1/"
    for d in bitmaps help locale; do ln -s "$(realpath "$2/resources/$d")" "$1/resources/$d"; done
    cp -r "$DB" "$1/resources/database"
    sync # the copy on the disk before any start is timed
    printf '[Application]\nLanguage=ru_RU\nAutoUpdate=0\nLastUpdate=%s\n' "$(date +%F)" > "$1/resources/config/config"
}
# Puts today's archive in place: the first time by letting the program write it behind its window
# (until it has its name), later from the copy kept then.
prime() {
    if [ -f "$1.zip" ]; then cp "$1.zip" "$1/resources/backup/$(date +%F).zip"; sync; return; fi
    "$1/bellwig" >/dev/null 2>&1 &
    pid=$!
    for t in $(seq 3000); do ls "$1"/resources/backup/*.zip >/dev/null 2>&1 && break; sleep 0.1; done
    kill $pid; wait $pid 2>/dev/null
    cp "$1"/resources/backup/*.zip "$1.zip"
    sync
}
load() { cut -d' ' -f1 /proc/loadavg; }
# Runs a timed command after the pause.
timed() { sleep "$PAUSE"; "$@"; }
echo "command: $0 $*"
echo "machine: $(nproc) processors; load average (1, 5, 15 min) at the start: $(cut -d' ' -f1-3 /proc/loadavg)"
echo "pause before each timed run: $PAUSE s"
TMP=$(mktemp -d /tmp/bellwig-startup-XXXXXX)
make_app "$TMP/this" "$BIN"
APPS="this"
[ -n "$OTHER" ] && make_app "$TMP/other" "$OTHER" && APPS="this other"
for app in $APPS; do : > "$TMP/$app.first"; : > "$TMP/$app.normal"; done
: > "$TMP/empty"
: > "$TMP/empty-nogl"
: > "$TMP/bare"
: > "$TMP/plain"
: > "$TMP/floor-read"
: > "$TMP/load"
for i in $(seq "$RUNS"); do
    load >> "$TMP/load"
    for app in $APPS; do
        rm -f "$TMP/$app"/resources/backup/*.zip
        timed "$WATCH" "$TMP/$app/bellwig" 2>/dev/null >> "$TMP/$app.first"
        [ -z "$(ls "$TMP/$app"/resources/backup/*.zip 2>/dev/null)" ] && prime "$TMP/$app"
        timed "$WATCH" -m "$TMP/$app/bellwig" 2>/dev/null >> "$TMP/$app.normal"
    done
    timed "$WATCH" -m "$EMPTY" 2>/dev/null >> "$TMP/empty"
    timed env GDK_GL=disable "$WATCH" "$EMPTY" 2>/dev/null >> "$TMP/empty-nogl"
    timed env GDK_GL=disable "$WATCH" "$BARE" 2>/dev/null >> "$TMP/bare"
    timed "$PLAIN" "$TMP/this/resources/database" >> "$TMP/plain"
done
paste -d' ' "$TMP/plain" "$TMP/empty-nogl" | awk '{print $1 + $2}' > "$TMP/floor-read"
field() { cut -d' ' -f"$2" "$1" | tr '\n' ' '; }
median() { cut -d' ' -f1 "$1" | sort -n | awk '{v[NR]=$1} END {print (NR%2 ? v[(NR+1)/2] : (v[NR/2]+v[NR/2+1])/2)}'; }
# "[median] x.xx x NAME (per round: the median of each round's ratio)" for the times of file $1 against
# the floor times of file $2.
beside() {
    m=$(median "$1"); f=$(median "$2")
    r=$(cut -d' ' -f1 "$1" | paste -d' ' - "$2" | awk '{print $1/$2}' | sort -n |
        awk '{v[NR]=$1} END {print (NR%2 ? v[(NR+1)/2] : (v[NR/2]+v[NR/2+1])/2)}')
    printf '[%s] %.2f x %s (per round %.2f x)' "$m" "$(echo "$m $f" | awk '{print $1/$2}')" "$3" "$r"
}
beside_floor() {
    echo "$(beside "$1" "$TMP/empty-nogl" "the fair floor"); $(beside "$1" "$TMP/floor-read" "read + floor")"
    echo "      $(beside "$1" "$TMP/bare" "the bare window")"
}
echo "load average (1 min) before each round: $(tr '\n' ' ' < "$TMP/load")"
echo "the fair floor, the empty frame under GDK_GL=disable (ms): $(field "$TMP/empty-nogl" 1) [$(median "$TMP/empty-nogl")]"
echo "the bare window, the same controls alone (ms):          $(field "$TMP/bare" 1) [$(median "$TMP/bare")]"
echo "      $(beside "$TMP/bare" "$TMP/empty-nogl" "the fair floor")"
echo "the plain read of the seven table files (ms):           $(field "$TMP/plain" 1) [$(median "$TMP/plain")]"
echo "  read + floor, each round (ms):                        $(field "$TMP/floor-read" 1) [$(median "$TMP/floor-read")]"
for app in $APPS; do
    name=$BIN; [ $app = other ] && name=$OTHER
    echo "$name"
    echo "  first start of a day to the mapped main window (ms): $(field "$TMP/$app.first" 1)"
    echo "      $(beside_floor "$TMP/$app.first")"
    echo "  normal start to the mapped main window (ms):         $(field "$TMP/$app.normal" 1)"
    echo "      $(beside_floor "$TMP/$app.normal")"
    echo "  resident 2 s after the map of a normal start (MB):   $(field "$TMP/$app.normal" 2)"
done
echo "the empty frame with GTK's OpenGL probe (ms):         $(field "$TMP/empty" 1) [$(median "$TMP/empty")]"
echo "  its resident memory (MB):                           $(field "$TMP/empty" 2)"
echo "load average (1, 5, 15 min) at the end: $(cut -d' ' -f1-3 /proc/loadavg)"
rm -rf "$TMP"
