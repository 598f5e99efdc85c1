#!/bin/sh
# Times the program from exec until its main window is mapped, on a normal start (today's archive
# exists) and on the first start of a day (no archive yet), on a database folder of your choice.
# usage (on a display, e.g. under xvfb-run): bench/startup.sh BIN_DIR DATABASE_DIR [RUNS]
#   BIN_DIR: the build's bin folder (bellwig and its resources); DATABASE_DIR: the seven table files
#   (bench_open generates them). Works on copies in a temporary folder. The time is taken by
#   bench_mapwatch (built beside the benchmarks), which watches the X server for the window's map.
BIN=$1; DB=$2; RUNS=${3:-5}
WATCH=$(dirname "$(realpath "$BIN")")/bench/bench_mapwatch
[ -x "$WATCH" ] || { echo "build bench_mapwatch first ($WATCH)" >&2; exit 2; }
APP=$(mktemp -d /tmp/bellwig-startup-XXXXXX)
mkdir -p "$APP/resources/config" "$APP/resources/backup"
cp "$BIN/bellwig" "$APP/"
for d in bitmaps help locale; do ln -s "$(realpath "$BIN/resources/$d")" "$APP/resources/$d"; done
cp -r "$DB" "$APP/resources/database"
printf '[Application]\nLanguage=ru_RU\nAutoUpdate=0\nLastUpdate=%s\n' "$(date +%F)" > "$APP/resources/config/config"
one() {
    "$WATCH" "$APP/bellwig" 2>/dev/null
}
# Makes today's archive, which the program writes behind its window: waits until it is in place.
prime() {
    "$APP/bellwig" >/dev/null 2>&1 &
    pid=$!
    for t in $(seq 1200); do ls "$APP"/resources/backup/*.zip >/dev/null 2>&1 && break; sleep 0.1; done
    kill $pid; wait $pid 2>/dev/null
}
for kind in first normal; do
    times=""
    for i in $(seq "$RUNS"); do
        [ $kind = first ] && rm -f "$APP"/resources/backup/*.zip
        [ $kind = normal ] && [ -z "$(ls "$APP"/resources/backup/*.zip 2>/dev/null)" ] && prime
        times="$times $(one)"
    done
    echo "$kind start to the mapped main window (ms):$times"
done
# The toolkit's own floor: an empty frame linked as the program is.
EMPTY=$(dirname "$WATCH")/bench_emptyframe
if [ -x "$EMPTY" ]; then
    times=""
    for i in $(seq "$RUNS"); do times="$times $("$WATCH" "$EMPTY" 2>/dev/null)"; done
    echo "an empty toolkit frame, for comparison (ms):$times"
fi
rm -rf "$APP"
