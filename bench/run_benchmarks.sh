#!/usr/bin/env bash
# Times the catalogue's heavy operations on generated price lists, each next to
# a plain tool that does the least a program must do with the same bytes, and
# prints one ratio per target:
#   1. start-up of the viewer (build/bench/bench_startup; GUI builds only);
#   2. opening a large section: katalog_tool page FOLDER tovary S 300 on a
#      section of 30,000 goods, against iconv -f latin1 -t utf-8 over that
#      section's file (touching every byte once);
#   3. search of every section (katalog_tool search --count: the viewer's
#      search, found goods decoded as the found list holds them, printing only
#      their number as grep -c does): a word a third of the goods contain, on
#      the large catalogue, and a rare word on the small one, against
#      grep -F -i -c of the word over the price list; and the search's peak
#      memory against the size of the catalogue folder;
#   4. the import, large and small, against xmllint --stream --noout, and its
#      peak memory against the size of the price list;
#   5. what the user waits for in the window (build/bench/bench_latency; GUI
#      builds only): from the click (or the file chosen, or "Найти") to the
#      page painted, against a bare view showing the same page bytes (plus the
#      engine's own search or import, run in line): a section of 50, 5,000 and
#      30,000 goods, the page link to page 300 of the last, a search of the
#      large catalogue for the frequent and the rare word, and the import of
#      the large price list.
# The two commands of a pair run in turn, A B A B ..., RUNS times after one
# warm-up, with every file in the page cache (bench/pairtime starts each run
# directly and reads its times and peak memory from the system); each ratio is
# the median of the pairs' wall-time ratios, so that a machine whose speed
# drifts still compares fairly.
#
#   bench/run_benchmarks.sh [LARGE_OFFERS] [SMALL_OFFERS]
#
# Defaults: 1,000,000 offers in 1,000 categories (about 350 MB) and 200,000 in
# 300 (about 70 MB). Environment: KATALOG_BUILD_DIR (default: build), RUNS
# (default: 5), BENCH_DIR (where the generated files go and stay, so that a
# second run reuses them; default: a temporary folder, removed after),
# FREQUENT_WORD (default "запис"), RARE_WORD (default "рассвет").
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${KATALOG_BUILD_DIR:-$here/build}"
large="${1:-1000000}"
small="${2:-200000}"
runs="${RUNS:-5}"
frequent="${FREQUENT_WORD:-запис}"
rare="${RARE_WORD:-рассвет}"
section_goods=30000
section_page=300

for tool in xmllint iconv grep awk; do
  command -v "$tool" >/dev/null || { echo "missing: $tool (scripts/setup.sh installs it)" >&2; exit 2; }
done

gen="$build/bench/gen_pricelist"
pairtime="$build/bench/pairtime"
katalog="$build/tools/katalog_tool"
if ! cmake --build "$build" --target gen_pricelist pairtime katalog_tool >/dev/null 2>&1; then
  [ -x "$gen" ] && [ -x "$pairtime" ] && [ -x "$katalog" ] || { echo "cannot build gen_pricelist, pairtime and katalog_tool in $build" >&2; exit 1; }
  echo "warning: the build failed; timing the programs already built in $build" >&2
fi

if [ -n "${BENCH_DIR:-}" ]; then
  work="$BENCH_DIR"
  mkdir -p "$work"
else
  work="$(mktemp -d)"
  trap 'rm -rf "$work"' EXIT
fi

# ---- helpers -------------------------------------------------------------

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0) printf "%.3f", a / b; else print "n/a" }'; }

# pair NAME -- A [ARG ...] -- B [ARG ...]: runs A and B in turn (pairtime) and
# sets RATIO (median of the pairs' wall-time ratios), CPU_RATIO and PEAK (A's
# peak memory in bytes).
pair() {
  local name="$1" line a_s b_s c_a c_b
  shift
  line=$("$pairtime" "$runs" "$work/out" "$@")
  read -r a_s b_s RATIO c_a c_b CPU_RATIO PEAK <<<"$line"
  local b_name
  b_name=$(printf '%s ' "$@" | awk -F' -- ' '{ print $2 }' | cut -c1-40)
  printf '  %-44s %8s s wall %8s s cpu\n  %-44s %8s s wall %8s s cpu\n  ratio (median of pairs): wall %s, cpu %s\n' \
    "$name" "$a_s" "$c_a" "$b_name" "$b_s" "$c_b" "$RATIO" "$CPU_RATIO"
}
mb() { awk -v b="$1" 'BEGIN { printf "%.1f MB", b / 1e6 }'; }
verdict() { awk -v r="$1" -v t="$2" 'BEGIN { if (r == "n/a") print "n/a"; else if (r + 0 <= t + 0) print "meets"; else print "MISSES" }'; }
summary=()
report() { summary+=("$(printf '%-52s %7s   target %-5s %s' "$1" "$2" "$3" "$(verdict "$2" "$3")")"); }

# price OFFERS CATEGORIES: generates the price list once (kept in BENCH_DIR).
price() {
  local file="$work/price-$1-$2.xml"
  [ -s "$file" ] || "$gen" "$1" "$2" "$file"
  cat "$file" >/dev/null  # into the page cache
  echo "$file"
}
# catalogue OFFERS CATEGORIES: a catalogue folder imported from that price list.
catalogue() {
  local file folder
  file=$(price "$1" "$2")
  folder="$work/Каталог-$1-$2"
  if [ ! -s "$folder/Каталог.ini" ]; then
    mkdir -p "$folder"
    "$katalog" import "$file" "$folder" >/dev/null
  fi
  cat "$folder"/* >/dev/null
  echo "$folder"
}
cp1251() { printf '%s' "$1" | iconv -f UTF-8 -t WINDOWS-1251; }

echo "runs: $runs pairs after one warm-up; medians; $(nproc) cores"
echo

# ---- 1. start-up ---------------------------------------------------------
echo "1. start-up"
if [ -x "$build/bench/bench_startup" ]; then
  # The windows need no screen: the offscreen platform unless one is set.
  startup=$(QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}" "$build/bench/bench_startup" "" "$runs" 2>&1) || true
  printf '%s\n' "$startup" | sed 's/^/  /'
  startup_ratio=$(printf '%s\n' "$startup" | sed -n 's/.*ratio (median of pairs) \([0-9.]*\).*/\1/p')
  report "start-up to the first page / bare engine window" "${startup_ratio:-n/a}" 1.3
else
  echo "  skipped: $build/bench/bench_startup is not built (an engine-only build, KATALOG_BUILD_GUI=OFF)"
fi
echo

# ---- 2. a large section --------------------------------------------------
echo "2. opening a section of $section_goods goods, page $section_page"
sfolder=$(catalogue "$section_goods" 1)
sfile="$sfolder/$(sed -n 3p "$sfolder/Каталог.ini" | tr -d '\r').dat"
pair "katalog_tool page tovary 0 $section_page" \
  -- "$katalog" page "$sfolder" tovary 0 "$section_page" -- iconv -f latin1 -t utf-8 "$sfile"
echo "  section file $(mb "$(stat -c %s "$sfile")")"
report "page of a $section_goods-goods section / iconv" "$RATIO" 0.25
echo

# ---- 4. import -----------------------------------------------------------
echo "4. import"
for run in "$large 1000 0.10" "$small 300 0.13"; do
  read -r offers cats target <<<"$run"
  file=$(price "$offers" "$cats")
  folder="$work/import-$offers"
  mkdir -p "$folder"
  if ! line=$("$katalog" import "$file" "$folder" 2>&1); then echo "import failed: $line" >&2; exit 1; fi
  size=$(stat -c %s "$file")
  echo "  $offers offers in $cats categories, $(mb "$size"): $line"
  pair "katalog_tool import" -- "$katalog" import "$file" "$folder" -- xmllint --stream --noout "$file"
  rss=$PEAK
  echo "  import peak memory $(mb "$rss")"
  report "import $offers offers / xmllint" "$RATIO" "$target"
  [ "$offers" = "$large" ] && report "import $offers offers peak memory / price list" "$(ratio "$rss" "$size")" 1.0
  rm -rf "$folder"
done
echo

# ---- 3. search -----------------------------------------------------------
echo "3. search of every section"
for run in "$large 1000 $frequent" "$small 300 $rare"; do
  read -r offers cats word <<<"$run"
  file=$(price "$offers" "$cats")
  folder=$(catalogue "$offers" "$cats")
  folder_size=$(du -sb "$folder" | cut -f1)
  w=$(cp1251 "$word")
  matches=$(LC_ALL=C grep -F -i -c "$w" "$file" || true)
  found=$("$katalog" search --count "$folder" "$word")
  echo "  \"$word\" in $offers offers: $found goods found, $matches lines of the price list; catalogue $(mb "$folder_size")"
  pair "katalog_tool search --count" -- "$katalog" search --count "$folder" "$word" -- env LC_ALL=C grep -F -i -c "$w" "$file"
  rss=$PEAK
  echo "  search peak memory $(mb "$rss")"
  report "search \"$word\", $offers offers / grep -F -i -c" "$RATIO" 1.0
  [ "$offers" = "$large" ] && report "search $offers offers peak memory / catalogue" "$(ratio "$rss" "$folder_size")" 1.2
done
echo

# ---- 5. click to painted -------------------------------------------------
echo "5. click to page painted in the window"
latency="$build/bench/bench_latency"
if [ -x "$latency" ]; then
  # app FOLDER_NAME CATALOGUE: an application folder whose catalogue is CATALOGUE.
  app() {
    mkdir -p "$work/$1"
    [ -z "${2:-}" ] || ln -sfn "$2" "$work/$1/Каталог"
    echo "$work/$1"
  }
  latency_case() {  # NAME TARGET CASE APP [ARG]
    local name="$1" target="$2" line
    shift 2
    line=$(QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}" "$latency" "$1" "$runs" "${@:2}" 2>/dev/null | tail -1) || true
    echo "  $name: ${line:-failed}"
    local ratio
    ratio=$(printf '%s\n' "$line" | sed -n 's/.*ratio (median of pairs) \([0-9.]*\).*/\1/p')
    report "$name" "${ratio:-n/a}" "$target"
  }
  for goods in 50 5000 "$section_goods"; do
    latency_case "click a section of $goods goods / bare view" 1.2 razd "$(app "app-$goods" "$(catalogue "$goods" 1)")"
  done
  latency_case "page link to page $section_page / bare view" 1.2 strn300 "$(app "app-$section_goods")"
  big=$(app "app-$large" "$(catalogue "$large" 1000)")
  for word in "$frequent" "$rare"; do
    latency_case "search \"$word\", $large goods / page + search" 1.15 search "$big" "$word"
  done
  latency_case "import $large offers / import + page" 1.05 import "$(app "app-import")" "$(price "$large" 1000)"
  rm -rf "$work/app-import/Каталог"
else
  echo "  skipped: $latency is not built (an engine-only build, KATALOG_BUILD_GUI=OFF)"
fi
echo

echo "summary (ratios are medians of the pairs)"
printf '  %s\n' "${summary[@]}"
exit 0
