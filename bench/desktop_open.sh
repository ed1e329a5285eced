#!/bin/bash
# The desktop program from its start to the first frame that shows a 100 MB
# document's text, as whole processes under hyperfine: on the offscreen platform
# and on a real X server (Xvfb), each beside cat of the same file and the program
# on a one-line file (the toolkit's own start-up), with the ratios of the
# medians; then the peak memory of the process against the file's size.
#
#   bench/desktop_open.sh [PLATFORM...]     platforms: offscreen xcb (default: both)
#
# RUVO          the desktop program to time (default build/test/bin/ruvo)
# RUVO_BASELINE optional: an earlier build of it timed beside it ("before"); it
#               must know RUVO_EXIT_AFTER_FIRST_PAINT
# MAKER         the ruvo-bench that makes the file (default build/test/bin/ruvo-bench)
# BENCH_DIR     where the files are made and kept (default /tmp/ruvo-desktop-open)
# MEGABYTES     size of the document (default 100)
# RUNS          runs per command (default 10)
set -euo pipefail

here=$(cd "$(dirname "$0")/.." && pwd)
RUVO=${RUVO:-$here/build/test/bin/ruvo}
MAKER=${MAKER:-$here/build/test/bin/ruvo-bench}
BENCH_DIR=${BENCH_DIR:-/tmp/ruvo-desktop-open}
MEGABYTES=${MEGABYTES:-100}
RUNS=${RUNS:-10}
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
work=$(mktemp -d /tmp/ruvo-desktop-open.XXXXXX)
chmod 700 "$work"
xvfb=""
finish() {
  if [ -n "$xvfb" ]; then kill "$xvfb" 2>/dev/null || true; wait "$xvfb" 2>/dev/null || true; fi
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
  export DISPLAY=":$(tr -dc '0-9' <"$work/display")"
}

# The program must end by itself after its first frame: a build without the
# variable's support would wait forever.
check_ends() {
  timeout 60 "$1" "$2" >/dev/null 2>&1 || { echo "$1 did not end after its first frame on $2" >&2; exit 1; }
}

median() { awk -F, -v row="$2" 'NR == row + 1 { print $4 }' "$1"; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }

peak() {
  /usr/bin/time -f %M "$1" "$2" 2>&1 >/dev/null | tail -1
}

memory_line() {
  local name=$1 program=$2 kb
  kb=$(peak "$program" "$file")
  awk -v name="$name" -v kb="$kb" -v bytes="$(stat -c %s "$file")" \
    'BEGIN { printf "  peak RSS %-7s %6.1f MiB, %.2f x file\n", name, kb / 1024, kb * 1024 / bytes }'
}

platforms=("$@")
[ ${#platforms[@]} -gt 0 ] || platforms=(offscreen xcb)

echo "document: $file ($(stat -c %s "$file") bytes)"
for platform in "${platforms[@]}"; do
  case $platform in
    offscreen) unset DISPLAY ;;
    xcb) [ -n "$xvfb" ] || start_xvfb ;;
    *) echo "unknown platform $platform" >&2; exit 2 ;;
  esac
  export QT_QPA_PLATFORM=$platform
  check_ends "$RUVO" "$file"
  commands=(-n ruvo "$RUVO $file" -n cat "cat $file" -n start-up "$RUVO $small")
  if [ -n "${RUVO_BASELINE:-}" ]; then
    check_ends "$RUVO_BASELINE" "$file"
    commands+=(-n before "$RUVO_BASELINE $file" -n before-start-up "$RUVO_BASELINE $small")
  fi
  csv=$work/$platform.csv
  hyperfine --style none --warmup 2 --runs "$RUNS" --export-csv "$csv" "${commands[@]}" >/dev/null
  ruvo=$(median "$csv" 1)
  cat=$(median "$csv" 2)
  start=$(median "$csv" 3)
  printf '%-9s to text on screen: ruvo %.3f s | cat %.3f s, ruvo x%s | start-up %.3f s, ruvo x%s, beyond start-up %.3f s\n' \
    "$platform" "$ruvo" "$cat" "$(ratio "$ruvo" "$cat")" "$start" "$(ratio "$ruvo" "$start")" \
    "$(awk -v a="$ruvo" -v b="$start" 'BEGIN { printf "%.3f", a - b }')"
  if [ -n "${RUVO_BASELINE:-}" ]; then
    before=$(median "$csv" 4)
    before_start=$(median "$csv" 5)
    printf '%-9s before: %.3f s (start-up %.3f s, beyond it %.3f s): now x%s of before, beyond start-up x%s\n' \
      "" "$before" "$before_start" "$(awk -v a="$before" -v b="$before_start" 'BEGIN { printf "%.3f", a - b }')" \
      "$(ratio "$ruvo" "$before")" "$(awk -v a="$ruvo" -v b="$start" -v c="$before" -v d="$before_start" \
        'BEGIN { printf "%.2f", (a - b) / (c - d) }')"
  fi
  memory_line ruvo "$RUVO"
  [ -z "${RUVO_BASELINE:-}" ] || memory_line before "$RUVO_BASELINE"
done
