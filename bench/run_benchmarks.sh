#!/usr/bin/env bash
# Times the catalogue's heavy operations on one generated price list, next to
# the tools a reader would compare them with:
#   - the import (katalog_tool import) against xmllint --stream, which only
#     parses the same file;
#   - a search of every section (katalog_tool search) against grep -F -c over
#     the price list;
#   - the import's peak memory against the size of the price list.
# Each time is the best of RUNS runs with the price list in the page cache.
#
#   bench/run_benchmarks.sh [OFFERS] [CATEGORIES] [WORD]
#
# Defaults: 200000 offers in 300 categories (about 70 MB), the word "ночь".
# Environment: KATALOG_BUILD_DIR (default: build), RUNS (default: 3),
# BENCH_DIR (where the files go; default: a temporary folder, removed after).
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${KATALOG_BUILD_DIR:-$here/build}"
offers="${1:-200000}"
categories="${2:-300}"
word="${3:-ночь}"
runs="${RUNS:-3}"

for tool in xmllint iconv /usr/bin/time; do
  command -v "$tool" >/dev/null || { echo "missing: $tool (scripts/setup.sh installs it)" >&2; exit 2; }
done

gen="$build/bench/gen_pricelist"
katalog="$build/tools/katalog_tool"
if ! cmake --build "$build" --target gen_pricelist katalog_tool >/dev/null 2>&1; then
  [ -x "$gen" ] && [ -x "$katalog" ] || { echo "cannot build gen_pricelist and katalog_tool in $build" >&2; exit 1; }
  echo "warning: the build failed; timing the programs already built in $build" >&2
fi

if [ -n "${BENCH_DIR:-}" ]; then
  work="$BENCH_DIR"
  mkdir -p "$work"
else
  work="$(mktemp -d)"
  trap 'rm -rf "$work"' EXIT
fi
price="$work/price.xml"
folder="$work/Каталог"
mkdir -p "$folder"

"$gen" "$offers" "$categories" "$price"
size=$(stat -c %s "$price")
cat "$price" >/dev/null  # into the page cache

# best_of CMD...: runs the command RUNS times, prints the best wall time in seconds.
best_of() {
  local best="" t0 t1 elapsed
  for ((i = 0; i < runs; i++)); do
    t0=$EPOCHREALTIME
    # Not /dev/null: grep stops at the first match when its output goes nowhere.
    "$@" >"$work/out" 2>&1 || true
    t1=$EPOCHREALTIME
    elapsed=$(awk -v a="$t0" -v b="$t1" 'BEGIN { printf "%.3f", b - a }')
    if [ -z "$best" ] || awk -v a="$elapsed" -v b="$best" 'BEGIN { exit !(a < b) }'; then best=$elapsed; fi
  done
  echo "$best"
}
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0) printf "%.2f", a / b; else print "n/a" }'; }

# The import must succeed before it is worth timing.
if ! import_line=$("$katalog" import "$price" "$folder" 2>&1); then
  echo "import failed: $import_line" >&2
  exit 1
fi

t_import=$(best_of "$katalog" import "$price" "$folder")
t_xmllint=$(best_of xmllint --stream --noout "$price")

word_cp1251=$(printf '%s' "$word" | iconv -f UTF-8 -t WINDOWS-1251)
# grep in the C locale: the price list is windows-1251, and in a UTF-8 locale
# grep slows down on bytes that are not UTF-8.
t_grep=$(best_of env LC_ALL=C grep -F -c "$word_cp1251" "$price")
grep_count=$(LC_ALL=C grep -F -c "$word_cp1251" "$price" || true)

search_note=""
if search_out=$("$katalog" search "$folder" "$word" 2>/dev/null) && [ -n "$search_out" ]; then
  t_search=$(best_of "$katalog" search "$folder" "$word")
  found=$(printf '%s\n' "$search_out" | grep -c . || true)
else
  t_search=""
  search_note="katalog_tool search is not available in this build (it printed nothing or failed)"
fi

/usr/bin/time -f '%M' -o "$work/rss" "$katalog" import "$price" "$folder" >/dev/null 2>&1
rss_kb=$(tail -1 "$work/rss")

mb() { awk -v b="$1" 'BEGIN { printf "%.1f MB", b / 1e6 }'; }

echo "price list: $offers offers in $categories categories, $(mb "$size")"
echo "import: $import_line"
echo
printf '%-26s %8s s\n' "import" "$t_import"
printf '%-26s %8s s\n' "xmllint --stream --noout" "$t_xmllint"
if [ -n "$t_search" ]; then
  printf '%-26s %8s s   (%s lines of found goods for "%s")\n' "search" "$t_search" "$found" "$word"
else
  printf '%-26s %8s\n' "search" "n/a"
fi
printf '%-26s %8s s   (%s matching lines)\n' "grep -F -c" "$t_grep" "$grep_count"
echo
echo "import / xmllint:        $(ratio "$t_import" "$t_xmllint")   (target at most 0.30)"
[ -n "$t_search" ] && echo "search / grep:           $(ratio "$t_search" "$t_grep")"
echo "import peak memory:      $(mb $((rss_kb * 1024))) = $(ratio $((rss_kb * 1024)) "$size") x the price list   (target at most 2)"
[ -n "$search_note" ] && echo "note: $search_note"
exit 0
