#!/bin/bash
# The desktop program from its start to the first frame that shows a 100 MB
# document's text, as whole processes under hyperfine: on the offscreen platform
# and on a real X server (Xvfb), each beside cat of the same file, the document
# reader alone (ruvo-bench open) and the program on a one-line file (the
# toolkit's own start-up), with the ratios of the medians and what the desktop
# adds to the reader and the start-up; then the peak memory of the process
# against the file's size.
#
#   bench/desktop_open.sh [PLATFORM...]     platforms: offscreen xcb (default: both)
#
# RUVO          the desktop program to time (default build/test/bin/ruvo)
# RUVO_BASELINE optional: an earlier build of it timed beside it ("before"); it
#               must know RUVO_EXIT_AFTER_FIRST_PAINT
# MAKER         the ruvo-bench that makes the file and reads it alone (default
#               build/test/bin/ruvo-bench)
# BENCH_DIR     where the files are made and kept (default /tmp/ruvo-desktop-open)
# MEGABYTES     size of the document (default 100)
# RUNS          runs per command in each round (default 5)
# ROUNDS        rounds of all the commands, one after the other, so that a shared
#               machine's load falls on each of them alike (default 4); the
#               medians are over the runs of all rounds
# HOME_PARENT   where the runs' private home is made (default /tmp); the open
#               writes the recent lists there, with their syncs to the disk
set -euo pipefail

here=$(cd "$(dirname "$0")/.." && pwd)
RUVO=${RUVO:-$here/build/test/bin/ruvo}
MAKER=${MAKER:-$here/build/test/bin/ruvo-bench}
BENCH_DIR=${BENCH_DIR:-/tmp/ruvo-desktop-open}
MEGABYTES=${MEGABYTES:-100}
RUNS=${RUNS:-5}
ROUNDS=${ROUNDS:-4}
export LC_ALL=C.UTF-8

command -v hyperfine >/dev/null || { echo "desktop_open.sh needs hyperfine (apt-get install hyperfine)" >&2; exit 1; }
for tool in "$RUVO" "$MAKER" ${RUVO_BASELINE:+"$RUVO_BASELINE"}; do
  [ -x "$tool" ] || { echo "no $tool: build it with cmake --build build/test" >&2; exit 1; }
done

mkdir -p "$BENCH_DIR"
file=$BENCH_DIR/lines$MEGABYTES.txt
[ -s "$file" ] || "$MAKER" make lines "$MEGABYTES" "$file"
small=$BENCH_DIR/one-line.txt
printf 'x\r\n' >"$small"

# A home of its own: the settings, the recent lists and the recovery files of
# these runs stay out of the user's.
work=$(mktemp -d "${HOME_PARENT:-/tmp}/ruvo-desktop-open.XXXXXX")
chmod 700 "$work"
xvfb=""
bus=""
finish() {
  if [ -n "$xvfb" ]; then kill "$xvfb" 2>/dev/null || true; wait "$xvfb" 2>/dev/null || true; fi
  if [ -n "$bus" ]; then kill "$bus" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap finish EXIT
export HOME=$work XDG_RUNTIME_DIR=$work XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data \
  XDG_STATE_HOME=$work/state XDG_CACHE_HOME=$work/cache
export RUVO_EXIT_AFTER_FIRST_PAINT=1
unset WAYLAND_DISPLAY

start_xvfb() {
  Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
  xvfb=$!
  local tries=200
  until grep -q '[0-9]' "$work/display" 2>/dev/null; do
    tries=$((tries - 1))
    [ "$tries" -gt 0 ] || { cat "$work/xvfb.log" >&2; echo "no X server" >&2; exit 1; }
    sleep 0.1
  done
  x_display=":$(tr -dc '0-9' <"$work/display")"
  # A desktop session has its bus, which the toolkit asks on X (the global menu, the
  # screen readers' bus); without one it would start a bus of its own in every run.
  dbus-daemon --session --fork --print-address=3 --print-pid=4 3>"$work/bus.address" 4>"$work/bus.pid"
  bus=$(cat "$work/bus.pid")
  bus_address=$(cat "$work/bus.address")
}

# The program must end by itself after its first frame: a build without the
# variable's support would wait forever.
check_ends() {
  timeout 60 "$1" "$2" >/dev/null 2>&1 || { echo "$1 did not end after its first frame on $2" >&2; exit 1; }
}

# median NAME: the median time in seconds of the named command over the rounds' exports.
median() {
  /usr/bin/python3 - "$1" "$work"/round-*.json <<'PY'
import json, statistics, sys
times = []
for path in sys.argv[2:]:
    for result in json.load(open(path))["results"]:
        if result["command"] == sys.argv[1]:
            times += result["times"]
print(statistics.median(times))
PY
}
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }

# memory_line NAME COMMAND...: the command's peak resident memory against the file.
memory_line() {
  local name=$1 kb
  shift
  kb=$(/usr/bin/time -f %M "$@" 2>&1 >/dev/null | tail -1)
  awk -v name="$name" -v kb="$kb" -v bytes="$(stat -c %s "$file")" \
    'BEGIN { printf "  peak RSS %-15s %6.1f MiB, %.3f x file\n", name, kb / 1024, kb * 1024 / bytes }'
}

platforms=("$@")
[ ${#platforms[@]} -gt 0 ] || platforms=(offscreen xcb)

echo "document: $file ($(stat -c %s "$file") bytes)"
for platform in "${platforms[@]}"; do
  case $platform in
    offscreen) unset DISPLAY DBUS_SESSION_BUS_ADDRESS ;;
    xcb)
      [ -n "$xvfb" ] || start_xvfb
      export DISPLAY=$x_display DBUS_SESSION_BUS_ADDRESS=$bus_address
      ;;
    *) echo "unknown platform $platform" >&2; exit 2 ;;
  esac
  export QT_QPA_PLATFORM=$platform
  check_ends "$RUVO" "$file"
  commands=(-n ruvo "$RUVO $file" -n cat "cat $file" -n reader "$MAKER open $file" -n start-up "$RUVO $small")
  if [ -n "${RUVO_BASELINE:-}" ]; then
    check_ends "$RUVO_BASELINE" "$file"
    commands+=(-n before "$RUVO_BASELINE $file" -n before-start-up "$RUVO_BASELINE $small")
  fi
  rm -f "$work"/round-*.json
  for ((round = 1; round <= ROUNDS; ++round)); do
    hyperfine --style none --warmup 1 --runs "$RUNS" --export-json "$work/round-$round.json" "${commands[@]}" \
      >/dev/null 2>&1
  done
  ruvo=$(median ruvo)
  cat=$(median cat)
  reader=$(median reader)
  start=$(median start-up)
  printf '%-9s to text on screen: ruvo %.3f s | cat %.3f s, ruvo x%s | reader %.3f s, ruvo x%s | start-up %.3f s, ruvo x%s\n' \
    "$platform" "$ruvo" "$cat" "$(ratio "$ruvo" "$cat")" "$reader" "$(ratio "$ruvo" "$reader")" "$start" \
    "$(ratio "$ruvo" "$start")"
  printf '%-9s beyond start-up %.3f s; beyond start-up and reader %.3f s\n' "" \
    "$(awk -v a="$ruvo" -v b="$start" 'BEGIN { printf "%.3f", a - b }')" \
    "$(awk -v a="$ruvo" -v b="$start" -v c="$reader" 'BEGIN { printf "%.3f", a - b - c }')"
  if [ -n "${RUVO_BASELINE:-}" ]; then
    before=$(median before)
    before_start=$(median before-start-up)
    printf '%-9s before: %.3f s (start-up %.3f s, beyond it %.3f s): now x%s of before, beyond start-up x%s\n' \
      "" "$before" "$before_start" "$(awk -v a="$before" -v b="$before_start" 'BEGIN { printf "%.3f", a - b }')" \
      "$(ratio "$ruvo" "$before")" "$(awk -v a="$ruvo" -v b="$start" -v c="$before" -v d="$before_start" \
        'BEGIN { printf "%.2f", (a - b) / (c - d) }')"
  fi
  memory_line ruvo "$RUVO" "$file"
  [ -z "${RUVO_BASELINE:-}" ] || memory_line before "$RUVO_BASELINE" "$file"
  memory_line "reader" "$MAKER" open "$file"
  memory_line "start-up" "$RUVO" "$small"
  [ -z "${RUVO_BASELINE:-}" ] || memory_line "before start-up" "$RUVO_BASELINE" "$small"
done
