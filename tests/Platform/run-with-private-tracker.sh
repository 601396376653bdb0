#!/usr/bin/env bash
# Runs a test program inside a private session bus, with Tracker's settings, caches and home in a
# fresh folder of the build tree. The file miner skips everything below the temporary folder, so
# TMPDIR points elsewhere: the build tree itself may lie under /tmp.
#   run-with-private-tracker.sh with-tracker|without-tracker WORKDIR PROGRAM [ARGS...]
set -euo pipefail
mode=$1 workroot=$2
shift 2
mkdir -p "$workroot"
work=$(mktemp -d "$workroot/tracker-XXXXXX")
# Every process of this run (the bus, the miner, the extractor) inherits this variable, which names
# the run's own folder: the clean-up finds them by it and by nothing broader.
marker="VISTREL_TRACKER_RUN=$work"

processes_of_this_run() {
  local environ pid
  for environ in /proc/[0-9]*/environ; do
    pid=${environ#/proc/}
    pid=${pid%/environ}
    [ "$pid" = "$$" ] && continue
    { tr '\0' '\n' <"$environ"; } 2>/dev/null | grep -qxF "$marker" && echo "$pid"
  done
  return 0
}

# The services outlive the bus for a moment and may still write their caches: stop them, wait for
# them, then remove the folder. The clean-up never decides the result.
clean_up() {
  local status=$? pids attempt
  set +e
  for attempt in $(seq 50); do
    pids=$(processes_of_this_run)
    [ -z "$pids" ] && break
    if [ "$attempt" = 30 ]; then kill -KILL $pids 2>/dev/null; else kill -TERM $pids 2>/dev/null; fi
    sleep 0.1
  done
  rm -rf "$work" 2>/dev/null || { sleep 1; rm -rf "$work" 2>/dev/null; }
  exit "$status"
}
trap clean_up EXIT
mkdir -p "$work/tmp" "$work/home" "$work/config/glib-2.0/settings" "$work/cache" "$work/data" "$work/runtime" "$work/docs"
chmod 700 "$work/runtime"
cat >"$work/config/glib-2.0/settings/keyfile" <<KEYS
[org/freedesktop/tracker/miner/files]
index-recursive-directories=['$work/docs']
index-single-directories=@as []
initial-sleep=0
index-removable-devices=false
index-optical-discs=false
index-applications=false
KEYS
# A bus that knows no services: nothing can start Tracker.
cat >"$work/bare-session.conf" <<CONF
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:tmpdir=$work/runtime</listen>
  <policy context="default"><allow send_destination="*" eavesdrop="true"/><allow eavesdrop="true"/><allow own="*"/></policy>
</busconfig>
CONF
config=()
[ "$mode" = without-tracker ] && config=(--config-file="$work/bare-session.conf")
env -u DBUS_SESSION_BUS_ADDRESS HOME="$work/home" XDG_CONFIG_HOME="$work/config" XDG_CACHE_HOME="$work/cache" \
  XDG_DATA_HOME="$work/data" XDG_RUNTIME_DIR="$work/runtime" GSETTINGS_BACKEND=keyfile TMPDIR="$work/tmp" \
  VISTREL_TRACKER_FIXTURE="$work/docs" "$marker" \
  dbus-run-session "${config[@]}" -- "$@" 2>"$work/bus.log" || { status=$?; cat "$work/bus.log" >&2; exit $status; }
