# Shared by run.sh and test.sh: the packages, the system locales and the virtual display.
# Source it; it defines functions only.

BELLWIG_PACKAGES="build-essential cmake libwxgtk3.2-dev libgtest-dev xvfb xauth x11-apps x11-utils openbox xdotool imagemagick
gettext locales wx3.2-i18n ccache fonts-dejavu-core tango-icon-theme unzip python3 clang-14 clang-format-14 libclang-rt-14-dev libsqlite3-dev
dbus at-spi2-core python3-pyatspi"
BELLWIG_LOCALES="de_DE fr_FR en_GB es_ES ru_RU"

as_root() {
    if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

# Installs whatever of the package list is missing.
ensure_packages() {
    local missing=""
    for p in $BELLWIG_PACKAGES; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
    done
    if [ -n "$missing" ]; then
        echo "Installing:$missing"
        as_root apt-get update
        as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends $missing
    fi
}

# Generates the UTF-8 system locales of the five interface languages.
ensure_locales() {
    local need=0
    for l in $BELLWIG_LOCALES; do
        locale -a 2>/dev/null | grep -qi "^$l\.utf-\?8$" || need=1
    done
    [ "$need" -eq 0 ] && return 0
    for l in $BELLWIG_LOCALES; do
        as_root sed -i "s/^# *\($l.UTF-8 UTF-8\)/\1/" /etc/locale.gen
        grep -q "^$l.UTF-8 UTF-8" /etc/locale.gen || echo "$l.UTF-8 UTF-8" | as_root tee -a /etc/locale.gen >/dev/null
    done
    as_root locale-gen
}

# Runs a command on the current display, or on a fresh Xvfb when there is none.
with_display() {
    if [ -n "${DISPLAY:-}" ]; then
        "$@"
    else
        xvfb-run -a -s '-screen 0 1280x1024x24' "$@"
    fi
}

jobs_count() {
    nproc 2>/dev/null || echo 2
}
