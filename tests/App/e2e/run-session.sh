#!/usr/bin/env bash
# One end-to-end session of the application: a private session bus, an X server, the
# accessibility bus, a tray host and a fixture home, then a Python driver (driver.py unless --driver names another).
#
#   run-session.sh [--no-tray] [--hot-key-taken] [--no-bus] [--first-run] [--driver FILE]
#                  --app PATH --grabber PATH --artefacts DIR --name NAME
#
#   --no-tray        no tray host runs
#   --hot-key-taken  another client holds Alt+Space before the application starts
#   --no-bus         no session bus at all (and so no accessibility tree)
#   --first-run      no settings file: the application starts as on its first run
#   --driver FILE    the Python driver to run, a path or a name beside this script (driver.py)
#
# The driver gets the session's facts in its environment (VISTREL_APP, VISTREL_GRABBER,
# VISTREL_ARTEFACTS, VISTREL_SESSION, VISTREL_FIXTURE, VISTREL_TRAY, VISTREL_HOT_KEY_TAKEN,
# VISTREL_BUS); screenshots go to the artefacts folder.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"

tray=1 taken=0 bus=1 firstrun=0 inside=0 driver=driver.py
app="" grabber="" artefacts="" name="session"
while [ $# -gt 0 ]; do
  case "$1" in
    --no-tray) tray=0 ;;
    --hot-key-taken) taken=1 ;;
    --no-bus) bus=0 ;;
    --first-run) firstrun=1 ;;
    --driver) driver="$2"; shift ;;
    --inside) inside=1 ;;
    --app) app="$2"; shift ;;
    --grabber) grabber="$2"; shift ;;
    --artefacts) artefacts="$2"; shift ;;
    --name) name="$2"; shift ;;
    *) echo "unknown option $1" >&2; exit 2 ;;
  esac
  shift
done
[ -x "$app" ] && [ -x "$grabber" ] && [ -n "$artefacts" ] || { echo "missing --app, --grabber or --artefacts" >&2; exit 2; }

if [ "$inside" -eq 0 ]; then
  # Start the bus (or make sure there is none) and the X server, then come back inside them.
  again=(bash "$0" --inside --app "$app" --grabber "$grabber" --artefacts "$artefacts" --name "$name"
         --driver "$driver")
  [ "$tray" -eq 0 ] && again+=(--no-tray)
  [ "$taken" -eq 1 ] && again+=(--hot-key-taken)
  [ "$firstrun" -eq 1 ] && again+=(--first-run)
  xvfb=(xvfb-run -a -s "-screen 0 1280x800x24 -noreset")
  if [ "$bus" -eq 1 ]; then
    exec dbus-run-session -- "${xvfb[@]}" "${again[@]}"
  else
    again+=(--no-bus)
    exec env -u DBUS_SESSION_BUS_ADDRESS "${xvfb[@]}" "${again[@]}"
  fi
fi

scratch="$(mktemp -d)"
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$scratch"
}
trap cleanup EXIT

# A fixture home indexing a small tree; its first run is done unless the session is a first run.
export HOME="$scratch/home"
export XDG_CONFIG_HOME="$HOME/.config" XDG_DATA_HOME="$HOME/.local/share" XDG_CACHE_HOME="$HOME/.cache"
export XDG_RUNTIME_DIR="$scratch/runtime"
mkdir -p "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_CACHE_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
fixture="$HOME/Fixture"
mkdir -p "$fixture/Documents" "$fixture/Pictures" "$fixture/Code" "$scratch/Drives/Fixture Drive"
printf 'quarterly numbers\n' > "$fixture/Documents/report.txt"
printf 'meeting notes about zebras\n' > "$fixture/Documents/notes.md"
printf 'int main() { return 0; }\n' > "$fixture/Code/main.cpp"
printf 'P1\n1 1\n0\n' > "$fixture/Pictures/dot.pbm"
printf '\377\330\377\340' > "$fixture/Pictures/photo.jpg"
printf 'drive contents\n' > "$scratch/Drives/Fixture Drive/readme.txt"
settings="$XDG_CONFIG_HOME/Vistrel/Vistrel.conf"
if [ "$firstrun" -eq 0 ]; then
  mkdir -p "$(dirname "$settings")"
  cat > "$settings" <<CONF
[General]
Vistrel.hasCompletedOnboarding.v1=true
Vistrel.indexedRoots.v1=$fixture
Vistrel.language.v1=en
CONF
fi

if [ "$bus" -eq 1 ]; then
  /usr/libexec/at-spi-bus-launcher --launch-immediately &
  pids+=($!)
  export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
fi
if [ "$tray" -eq 1 ]; then
  trayer --edge bottom --align center --widthtype request --height 26 &
  pids+=($!)
fi
if [ "$taken" -eq 1 ]; then
  "$grabber" --hold > "$scratch/grabber.out" &
  pids+=($!)
  for _ in $(seq 50); do grep -q holding "$scratch/grabber.out" && break; sleep 0.1; done
  grep -q holding "$scratch/grabber.out" || { echo "the grabber could not take Alt+Space" >&2; exit 1; }
fi
sleep 1 # the accessibility bus and the tray host settle

mkdir -p "$artefacts"
export VISTREL_APP="$app" VISTREL_GRABBER="$grabber" VISTREL_ARTEFACTS="$artefacts" VISTREL_SESSION="$name"
export VISTREL_FIXTURE="$fixture" VISTREL_DRIVE="$scratch/Drives/Fixture Drive" VISTREL_SETTINGS="$settings"
export VISTREL_TRAY="$tray" VISTREL_HOT_KEY_TAKEN="$taken" VISTREL_BUS="$bus"
# Debian's interpreter: the accessibility bindings are installed for it.
case "$driver" in /*) ;; *) driver="$here/$driver" ;; esac
/usr/bin/python3 "$driver"
