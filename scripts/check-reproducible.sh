#!/usr/bin/env bash
# Builds the packages of one commit twice and compares them byte for byte.
#
#   scripts/check-reproducible.sh [COMMIT]      (default: HEAD; uncommitted changes take no part)
#
# The commit is cloned into two folders of different names and depths and
# built there one after the other with `scripts/setup.sh --package`: the two
# copies differ in their paths, in the times their files were checked out and
# built, and in the umask. No compiler cache takes part. Prints the sha256 of
# each package and a verdict; exit 0 when the packages are identical, 1 when
# they differ (the copies are kept then, for diffoscope), 2 when a build fails.
# KATALOG_REPRO_DIR: where the copies go (default: a new folder under /tmp);
# KEEP=1 keeps them in any case.
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
commit="$(git -C "$here" rev-parse --verify "${1:-HEAD}^{commit}")"
work="${KATALOG_REPRO_DIR:-$(mktemp -d "${TMPDIR:-/tmp}/katalog-repro.XXXXXX")}"
copies=("$work/one/katalog-orvex" "$work/second copy/a/deeper/folder/src")
umasks=(022 002)

echo "commit $commit ($(git -C "$here" log -1 --format=%cd --date=iso "$commit"))"
for i in 0 1; do
  dir="${copies[$i]}"
  echo "building in $dir ($(date '+%H:%M:%S'), umask ${umasks[$i]})"
  mkdir -p "$(dirname "$dir")"
  if ! (umask "${umasks[$i]}" &&
        git clone --quiet --no-checkout "$here" "$dir" && git -C "$dir" checkout --quiet --detach "$commit" &&
        cd "$dir" && env -u SOURCE_DATE_EPOCH -u KATALOG_PACKAGE_DIR CCACHE_DISABLE=1 nice -n 10 scripts/setup.sh --package) \
      >"$dir.log" 2>&1; then
    echo "the build failed, see $dir.log" >&2
    exit 2
  fi
done

status=0
for pattern in '*.deb' '*.tar.gz'; do
  files=()
  for dir in "${copies[@]}"; do
    found=("$dir"/build-package/$pattern)
    [ ${#found[@]} -eq 1 ] && [ -f "${found[0]}" ] || { echo "no single $pattern in $dir/build-package" >&2; exit 2; }
    files+=("${found[0]}")
  done
  sha256sum "${files[@]}" | sed "s|$work/||"
  if cmp -s "${files[0]}" "${files[1]}"; then
    echo "  identical: $(basename "${files[0]}")"
  else
    echo "  DIFFERENT: $(basename "${files[0]}")"
    status=1
  fi
  # Neither package may name the folder it was built in.
  for i in 0 1; do
    case "${files[$i]}" in
      *.deb) content() { dpkg-deb --fsys-tarfile "$1"; } ;;
      *) content() { gzip -dc "$1"; } ;;
    esac
    if content "${files[$i]}" | grep -aqF "${copies[$i]}"; then
      echo "  $(basename "${files[$i]}") holds its build folder ${copies[$i]}"
      status=1
    fi
  done
done

if [ "$status" -eq 0 ]; then
  echo "REPRODUCIBLE: both folders built byte-identical packages"
  [ "${KEEP:-0}" = 1 ] || rm -rf "$work"
else
  echo "NOT REPRODUCIBLE: the copies are kept in $work (compare them with diffoscope)"
fi
exit "$status"
