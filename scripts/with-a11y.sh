#!/bin/bash
# Runs a command as a screen reader's user has it: on a D-Bus session of its own, with the toolkit's
# accessibility bridge on (tests otherwise switch it off with NO_AT_BRIDGE=1), so that AT-SPI reads its
# windows.
#   scripts/with-a11y.sh COMMAND [ARGS...]
set -u
exec dbus-run-session -- env -u NO_AT_BRIDGE "$@"
