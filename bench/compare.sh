#!/bin/bash
# Whole processes side by side on generated Shift-JIS files: ruvo-bench's
# open, find and replace all beside sed, grep -F, cat and wc -l on the same
# file, each row one hyperfine run of its commands, with the ratio of ruvo's
# median to each other command's.
#
#   bench/compare.sh [ROW...]          rows: open empty find replace shapes (default: all)
#
# RUVO_BENCH   the ruvo-bench to time (default build/test/bin/ruvo-bench)
# BENCH_DIR    where the files are made and kept (default /tmp/ruvo-compare)
# RUVO_BASELINE optional: an earlier ruvo-bench timed beside it in the same
#              rows ("before"), except on the single 4 MB and 50 MB lines
# RUNS         runs per command (default 5)
# PEER_EDITOR  optional: a batch command timed beside the replace rows, with
#              {in} and {out} standing for the files, e.g. "editor -opts {in} {out}"
# SKIP_SLOW    set to skip the 4 MB and 50 MB single lines (for old builds)
# (The desktop program's open to text on screen: bench/desktop_open.sh.)
set -euo pipefail

here=$(cd "$(dirname "$0")/.." && pwd)
RUVO_BENCH=${RUVO_BENCH:-$here/build/test/bin/ruvo-bench}
MAKER=${MAKER:-$here/build/test/bin/ruvo-bench}
BENCH_DIR=${BENCH_DIR:-/tmp/ruvo-compare}
RUNS=${RUNS:-5}
export LC_ALL=C

if ! command -v hyperfine >/dev/null; then
  if [ "$(id -u)" = 0 ] && command -v apt-get >/dev/null; then
    apt-get install -y hyperfine >/dev/null
  else
    echo "compare.sh needs hyperfine (apt-get install hyperfine)" >&2
    exit 1
  fi
fi
for tool in "$RUVO_BENCH" "$MAKER"; do
  [ -x "$tool" ] || { echo "no $tool: build it with cmake --build build/test --target ruvo-bench" >&2; exit 1; }
done

mkdir -p "$BENCH_DIR"
# make NAME SHAPE MEGABYTES: the file, made once and kept for later runs.
make_file() {
  local file=$BENCH_DIR/$1.txt
  [ -s "$file" ] || "$MAKER" make "$2" "$3" "$file"
  echo "$file"
}

# median SECONDS of command number $2 in hyperfine's CSV $1
median() { awk -F, -v row="$2" 'NR == row + 1 { print $4 }' "$1"; }

# row TITLE NAME=COMMAND...: times the commands; the first is ruvo's.
row() {
  local title=$1
  shift
  local csv=$BENCH_DIR/last.csv
  local args=() names=() entry
  for entry in "$@"; do
    names+=("${entry%%=*}")
    args+=(-n "${entry%%=*}" "${entry#*=}")
  done
  hyperfine --style none --warmup 1 --runs "$RUNS" --export-csv "$csv" "${args[@]}" >/dev/null
  local ruvo
  ruvo=$(median "$csv" 1)
  printf '%-44s ruvo %7.3f s' "$title" "$ruvo"
  local i
  for ((i = 2; i <= ${#names[@]}; ++i)); do
    local other
    other=$(median "$csv" "$i")
    printf ' | %s %.3f s, ruvo x%s' "${names[i - 1]}" "$other" "$(awk -v a="$ruvo" -v b="$other" 'BEGIN { printf "%.3g", a / b }')"
  done
  printf '\n'
}

# The job of ruvo-bench $1 that opens file $2 and does no more; an older
# ruvo-bench has no open job, and finds a text on the first line instead.
printf 'x\r\n' >"$BENCH_DIR/tiny.txt"
open_job() {
  if "$1" open "$BENCH_DIR/tiny.txt" >/dev/null 2>&1; then
    echo "$1 open $2"
  else
    echo "$1 find $2 the"
  fi
}
# Sets extra to the baseline's command ("before=COMMAND", {bench} in COMMAND
# standing for it), or to nothing when there is no baseline.
baseline() {
  extra=()
  if [ -n "${RUVO_BASELINE:-}" ] && [ -z "${no_baseline:-}" ]; then extra=("before=${1//\{bench\}/$RUVO_BASELINE}"); fi
}

# peak memory of opening file $1: MiB and per byte of the file
memory() {
  [ -x /usr/bin/time ] || return 0
  local kb
  kb=$(/usr/bin/time -f %M $(open_job "$RUVO_BENCH" "$1") 2>&1 >/dev/null | tail -1)
  awk -v kb="$kb" -v bytes="$(stat -c %s "$1")" \
    'BEGIN { printf "  whole process after the open: %.1f MiB, %.2f x file\n", kb / 1024, kb * 1024 / bytes }'
}

kanji='\x82\xA0\x82\xA2'   # the replacement, two hiragana
missing='\x8D\x73\x94\xD4'  # two kanji found nowhere

# replace_row TITLE FILE [PATTERN [CR]]: with CR set, the file's line ends are
# CR only, which ruvo writes back as CR LF.
replace_row() {
  local title=$1 in=$2 pattern=${3:-XQ} cr=${4:-}
  local out=$BENCH_DIR/out.txt
  local sedscript="s/$pattern/$kanji/g"
  local commands=("ruvo=$RUVO_BENCH replace $in $out $pattern $kanji --match-case"
                  "sed=sed '$sedscript' $in > $out.sed")
  baseline "{bench} replace $in $out.before $pattern $kanji --match-case"
  commands+=("${extra[@]}")
  if [ -n "${PEER_EDITOR:-}" ]; then
    local peer=${PEER_EDITOR//\{in\}/$in}
    commands+=("peer=${peer//\{out\}/$out.peer}")
  fi
  row "$title" "${commands[@]}"
  "$RUVO_BENCH" replace "$in" "$out" "$pattern" "$kanji" --match-case >/dev/null
  if [ -n "$cr" ]; then
    sed "$sedscript" "$in" | sed 's/\r/\r\n/g' >"$out.sed"
  else
    sed "$sedscript" "$in" >"$out.sed"
  fi
  cmp -s "$out" "$out.sed" || echo "  (ruvo's output differs from sed's)"
}

rows=("$@")
[ ${#rows[@]} -gt 0 ] || rows=(open empty find replace shapes)

for r in "${rows[@]}"; do
  case $r in
    open)
      f=$(make_file lines100 lines 100)
      baseline "$(open_job "${RUVO_BASELINE:-}" "$f")"
      row "open 100 MB of 80-column lines" "ruvo=$(open_job "$RUVO_BENCH" "$f")" "wc=wc -l $f" "cat=cat $f" "${extra[@]}"
      memory "$f"
      ;;
    empty)
      f=$(make_file empty40 empty 40)
      baseline "$(open_job "${RUVO_BASELINE:-}" "$f")"
      row "open 20 M empty lines (40 MB)" "ruvo=$(open_job "$RUVO_BENCH" "$f")" "wc=wc -l $f" "cat=cat $f" "${extra[@]}"
      memory "$f"
      ;;
    find)
      f=$(make_file lines100 lines 100)
      printf "$missing" >"$BENCH_DIR/missing.pattern"
      baseline "{bench} find $f $missing --match-case"
      row "open + find a missing kanji, 100 MB" "ruvo=$RUVO_BENCH find $f $missing --match-case" \
        "grep=grep -cFf $BENCH_DIR/missing.pattern $f || true" "wc=wc -l $f" "${extra[@]}"
      ;;
    replace)
      replace_row "replace all, 100 MB, XQ on every 10th line" "$(make_file lines100 lines 100)"
      replace_row "replace all, 100 MB, XQ on every line" "$(make_file every100 every 100)"
      ;;
    shapes)
      replace_row "replace all, one line of 1 MB" "$(make_file line1 line 1)"
      if [ -z "${SKIP_SLOW:-}" ]; then
        no_baseline=1
        replace_row "replace all, one line of 4 MB" "$(make_file line4 line 4)"
        replace_row "replace all, one line of 50 MB" "$(make_file line50 line 50)"
        no_baseline=
      fi
      replace_row "replace all, 50 MB of 80-column lines" "$(make_file lines50 lines 50)"
      replace_row "replace all, only double-byte, 100 MB" "$(make_file double100 double 100)" '\x8A\xBF'
      replace_row "replace all, lone lead bytes, 100 MB" "$(make_file lone100 lone 100)"
      replace_row "replace all, CR-only ends, 100 MB" "$(make_file cr100 cr 100)" XQ cr
      ;;
    *)
      echo "unknown row $r" >&2
      exit 2
      ;;
  esac
done
