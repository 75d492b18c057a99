#!/usr/bin/env bash
# Installs what the build, the tests and the benchmarks need (Debian 12), then
# configures and builds. Safe to run again: it installs only what is missing.
#
#   scripts/setup.sh            install + build
#   scripts/setup.sh --run      ... then start the viewer on the demo catalogue
#   scripts/setup.sh --test     ... then run every test (in the environment's
#                               locale, then again in ru_RU.UTF-8), then build the engine,
#                               the tool and the fuzz targets once more with
#                               ASan + UBSan (build-asan/), run their tests and
#                               fuzz each target for KATALOG_FUZZ_SECONDS (30)
#   scripts/setup.sh --package  instead: build only what the packages hold, in
#                               build-package/ (KATALOG_PACKAGE_DIR), and make
#                               the Debian package and the portable .tar.gz there,
#                               reproducibly (SOURCE_DATE_EPOCH: the commit's time)
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${KATALOG_BUILD_DIR:-$here/build}"

packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-webengine-dev libgl-dev qt6-translations-l10n
  libgtest-dev libgmock-dev
  libxml2-utils time xvfb xauth
  fonts-dejavu-core locales
  dpkg-dev file desktop-file-utils appstream lintian git
  clang-14 libclang-rt-14-dev llvm-14
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

if [ "${1:-}" = --package ]; then
  # A build of its own with no tests: the programs, the demo catalogue and the
  # manual pages, nothing else. Every file of the packages and every member's
  # time follow from the commit, so any folder at any time makes the same bytes
  # (scripts/check-reproducible.sh checks that).
  package_build="${KATALOG_PACKAGE_DIR:-$here/build-package}"
  if [ -z "${SOURCE_DATE_EPOCH:-}" ]; then
    SOURCE_DATE_EPOCH="$(git -C "$here" log -1 --format=%ct 2>/dev/null)" ||
      { echo "not a git checkout: set SOURCE_DATE_EPOCH for reproducible packages" >&2; SOURCE_DATE_EPOCH="$(date +%s)"; }
  fi
  export SOURCE_DATE_EPOCH
  # CPack gives the .deb's ar members the modes of its temporary files: fix them
  # as dpkg-buildpackage does.
  umask 022
  cmake -S "$here" -B "$package_build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKATALOG_BUILD_TESTS=OFF >/dev/null
  cmake --build "$package_build" --parallel "$(nproc)" --target packaged
  cd "$package_build"
  cpack -G DEB
  cpack -G TGZ
  exit 0
fi

# CI builds with warnings as errors (.ci/run sets KATALOG_WARNINGS_AS_ERRORS=ON).
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DKATALOG_WARNINGS_AS_ERRORS="${KATALOG_WARNINGS_AS_ERRORS:-OFF}" >/dev/null
cmake --build "$build" --parallel "$(nproc)"

export QTWEBENGINE_CHROMIUM_FLAGS="${QTWEBENGINE_CHROMIUM_FLAGS:-} $([ "$(id -u)" -eq 0 ] && echo --no-sandbox)"

case "${1:-}" in
  --test)
    # The suite also runs in the users' own setting: a Russian locale, whose
    # decimal mark is a comma.
    if ! locale -a 2>/dev/null | grep -iE '^ru_RU\.utf-?8$' >/dev/null; then
      sudo=""
      [ "$(id -u)" -eq 0 ] || sudo="sudo"
      $sudo sed -i -E 's/^# *(ru_RU\.UTF-8 UTF-8)/\1/' /etc/locale.gen
      grep -qE '^ru_RU\.UTF-8 UTF-8' /etc/locale.gen || echo 'ru_RU.UTF-8 UTF-8' | $sudo tee -a /etc/locale.gen >/dev/null
      $sudo locale-gen >/dev/null
    fi
    status=0
    (cd "$build" && QT_QPA_PLATFORM=offscreen ctest --output-on-failure --timeout 300) 2>&1 |
      tee "$build/ctest.log" || status=1
    (cd "$build" && LANG=ru_RU.UTF-8 LC_ALL=ru_RU.UTF-8 QT_QPA_PLATFORM=offscreen \
      ctest --output-on-failure --timeout 300) 2>&1 | tee "$build/ctest-ru.log" || status=1
    "$here/scripts/fuzz.sh" --ctest "${KATALOG_FUZZ_SECONDS:-30}" || status=1
    echo "tests: $(grep -E 'tests passed' "$build/ctest.log" | tail -1)"
    echo "tests (ru_RU.UTF-8): $(grep -E 'tests passed' "$build/ctest-ru.log" | tail -1)"
    exit "$status"
    ;;
  --run)
    cd "$build/app"
    exec ./Katalog_orvex
    ;;
  "") ;;
  *) echo "unknown option: $1" >&2; exit 2 ;;
esac
