#!/usr/bin/env bash
# Saves a large file over and over and kills the saving process with SIGKILL at a
# random moment of each save, then checks that the target holds exactly the old
# or the new content (never a mix) and counts what the killed saves left in the
# target's folder.
#
#   bench/kill_during_save.sh [--named | --linked] [SAVES [MEGABYTES]]   (defaults: 60, 100 MB)
#
# --named (as root) hides /proc in a mount namespace of its own, so that saves
# cannot link an unnamed file in and fall back to named temporary files; the
# count left behind then shows what the next save removes. --linked gives the
# target a second hard link, so every save writes in place: a kill then may leave
# the target mixed, and what counts is that a complete copy of the old content
# is there every time (the loop puts it back before the next save).
#
# Uses build/test/bin/ruvo-bench: "replace IN OUT" with a pattern that never
# matches reads IN and saves it as OUT. Two inputs of equal size and different
# bytes alternate, so every save changes the whole file.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ "${1:-}" = --named ]; then
  shift
  exec unshare -m --propagation private bash -c 'mount -t tmpfs none /proc && exec "$0" "$@"' "$PWD/bench/kill_during_save.sh" "$@"
fi
linked=0
if [ "${1:-}" = --linked ]; then
  linked=1
  shift
fi
saves=${1:-60}
megabytes=${2:-100}
bench=$PWD/build/test/bin/ruvo-bench
[ -x "$bench" ] || { echo "build first: cmake --build build/test --target ruvo-bench" >&2; exit 2; }

work=$(mktemp -d "${TMPDIR:-/tmp}/ruvo-kill-XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir "$work/in" "$work/out"
line_count=$((megabytes * 1024 * 1024 / 64))
(set +o pipefail; yes "$(printf "a%.0s" {1..62})" | head -n "$line_count") | sed "s/$/\r/" > "$work/in/a.txt"
tr a b < "$work/in/a.txt" > "$work/in/b.txt"
target=$work/out/doc.txt
cp "$work/in/a.txt" "$target"
if [ "$linked" = 1 ]; then
  mkdir "$work/links"
  ln "$target" "$work/links/doc.txt"
fi

# How long one save takes, to spread the kills over all of it; the first run
# warms the caches.
for run in 1 2; do
  start=$(date +%s%N)
  "$bench" replace "$work/in/b.txt" "$target" '\xFF\xFF' x > /dev/null
  whole_ms=$((($(date +%s%N) - start) / 1000000))
  cat "$work/in/a.txt" > "$target"
done

mixed=0 killed=0 finished=0 seen=0 most=0 kept=0 copies=0
for ((i = 0; i < saves; i++)); do
  if cmp -s "$target" "$work/in/a.txt"; then old=a next=b; else old=b next=a; fi
  "$bench" replace "$work/in/$next.txt" "$target" '\xFF\xFF' x > /dev/null &
  pid=$!
  sleep "$(awk -v ms="$whole_ms" -v r="$RANDOM" 'BEGIN { printf "%.3f", ms * r / 32768 / 1000 }')"
  kill -9 "$pid" 2> /dev/null || true
  status=0
  wait "$pid" 2> /dev/null || status=$?
  if [ "$status" = 137 ]; then killed=$((killed + 1)); else finished=$((finished + 1)); fi
  if ! cmp -s "$target" "$work/in/a.txt" && ! cmp -s "$target" "$work/in/b.txt"; then
    mixed=$((mixed + 1))
    for copy in "$work"/out/.ruvo-copy-*; do
      if [ -f "$copy" ] && cmp -s "$copy" "$work/in/$old.txt"; then
        kept=$((kept + 1))
        cat "$copy" > "$target"
        break
      fi
    done
  fi
  if [ "$linked" = 1 ]; then
    # Copies are the old content of a write in place that was cut short: kept on purpose.
    for copy in "$work"/out/.ruvo-copy-*; do
      [ -f "$copy" ] || continue
      copies=$((copies + 1))
      rm -f "$copy"
    done
  fi
  # What lies beside the target now; the next save removes what dead ones left.
  now=$(find "$work/out" -mindepth 1 ! -name doc.txt | wc -l)
  seen=$((seen + now))
  [ "$now" -gt "$most" ] && most=$now
done

left=$(find "$work/out" -mindepth 1 ! -name doc.txt | wc -l)
left_bytes=$(find "$work/out" -mindepth 1 ! -name doc.txt -printf '%s\n' | awk '{ s += $1 } END { print s + 0 }')
# A save after the kills removes what dead saves left.
"$bench" replace "$work/in/a.txt" "$target" '\xFF\xFF' x > /dev/null
after=$(find "$work/out" -mindepth 1 ! -name doc.txt | wc -l)

echo "file: ${megabytes} MB, one save: ${whole_ms} ms"
echo "saves: $saves (killed while running: $killed, finished before the kill: $finished)"
echo "mixed files: $mixed"
if [ "$linked" = 1 ]; then
  echo "of these with a complete copy of the old content beside them: $kept; copies kept in all: $copies"
  if [ "$(stat -c %i "$target")" = "$(stat -c %i "$work/links/doc.txt")" ]; then
    echo "hard link kept: yes"
  else
    echo "hard link kept: no"
  fi
fi
echo "files beside the target after a save, summed over the saves: $seen (most at once: $most)"
echo "files left behind at the end: $left ($left_bytes bytes); after one more save: $after"
