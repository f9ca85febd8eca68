#!/bin/sh
# drive-simulator ends at once on SIGTERM, SIGINT and SIGHUP, while it waits for a command on an input
# that stays open (a terminal nobody types into) with drives of every family on its line.
# Usage: drive-simulator-signals.sh SIMULATOR WORK_DIR
set -u
sim=$1
work=$(mktemp -d "$2/drive-simulator-signals.XXXXXX") || exit 1
trap 'rm -rf "$work"' EXIT
status=0
for signal in TERM INT HUP; do
    mkfifo "$work/in"
    "$sim" tarvik 1 --fenwa 2 --zelna 3 --merrix 4 <"$work/in" >"$work/out" &
    pid=$!
    exec 3>"$work/in"
    # The path it prints says its drives are serving.
    while [ ! -s "$work/out" ]; do
        kill -0 "$pid" 2>/dev/null || { echo "$signal: the simulator did not start"; exit 1; }
        sleep 0.05
    done
    kill -s "$signal" "$pid"
    # The input stays open: only the signal can end it.
    wait "$pid"
    code=$?
    echo "SIG$signal: the simulator ended with $code"
    [ "$code" -eq 0 ] || status=1
    exec 3>&-
    rm -f "$work/in" "$work/out"
done
exit $status
