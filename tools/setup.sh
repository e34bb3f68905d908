# Shared by ./run, ./test and .ci/run: install what is missing (Debian 12
# packages), then configure and build a CMake preset. Meant to be sourced.

# What each script needs, in three steps, so that the first picture does not
# wait for tools that only the tests or CI use:
# building and running the two programs (./run);
GRAPH2D_RUN_PACKAGES=(
  g++ cmake ninja-build pkg-config
  qt6-base-dev qt6-svg-dev qt6-qpa-plugins libqt6svg6 libgl-dev fonts-dejavu-core
  qt6-tools-dev qt6-l10n-tools
  libmpfi-dev
)
# the test programs and what the tests call: the Czech locale's tools, the
# desktop data's validators, the manual pages' check and the PDF tools that
# read the pictures and prints back (./test);
GRAPH2D_TEST_PACKAGES=(
  libgtest-dev libgmock-dev locales
  dpkg-dev file appstream desktop-file-utils shared-mime-info man-db groff-base
  poppler-utils
)
# the second compiler, the fuzzer, the formatter, the benchmark, and the
# Debian packages' build roots and checks (.ci/run).
GRAPH2D_CI_PACKAGES=(
  clang libclang-rt-14-dev clang-format-14
  libbenchmark-dev libmuparser-dev
  debootstrap lintian
)

# graph2d_install_missing [run|test|ci]: installs the packages of that step
# and of the steps before it that are not installed yet (default: test).
# apt's own lines show what is fetched and set up, since a fresh machine
# spends minutes here.
graph2d_install_missing() {
  local wanted=("${GRAPH2D_RUN_PACKAGES[@]}")
  case "${1:-test}" in
    run) ;;
    test) wanted+=("${GRAPH2D_TEST_PACKAGES[@]}") ;;
    ci) wanted+=("${GRAPH2D_TEST_PACKAGES[@]}" "${GRAPH2D_CI_PACKAGES[@]}") ;;
    *)
      echo "graph2d_install_missing: unknown step '$1'" >&2
      return 64
      ;;
  esac
  local missing=()
  local package
  for package in "${wanted[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
      missing+=("$package")
    fi
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  local sudo=()
  if [ "$(id -u)" -ne 0 ]; then
    if command -v sudo >/dev/null 2>&1; then
      sudo=(sudo)
    else
      echo "These packages are missing and installing them needs root: ${missing[*]}" >&2
      return 1
    fi
  fi
  echo "Installing: ${missing[*]}"
  "${sudo[@]}" apt-get update
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y --no-install-recommends \
    "${missing[@]}"
}

# The tests check that reading numbers ignores a Czech process locale (a
# decimal comma); make that locale available to them.
graph2d_czech_locale() {
  locale -a 2>/dev/null | grep -qi '^cs_CZ\.utf-\?8$' && return 0
  local sudo=()
  [ "$(id -u)" -ne 0 ] && command -v sudo >/dev/null 2>&1 && sudo=(sudo)
  "${sudo[@]}" localedef -i cs_CZ -f UTF-8 cs_CZ.UTF-8 2>/dev/null ||
    echo "Note: the cs_CZ.UTF-8 locale could not be made; its test will be skipped." >&2
}

# graph2d_build PRESET [extra cmake -D options...]
graph2d_build() {
  local preset=$1
  shift
  local werror=OFF
  [ -n "${CI:-}" ] && werror=ON
  cmake --preset "$preset" -DGRAPH2D_WERROR="$werror" "$@" >/dev/null
  cmake --build --preset "$preset"
}

# graph2d_build_bench BUILD_DIR: configures and builds the benchmark program
# in release mode, with warnings as errors under CI like graph2d_build. Used by
# bench/run and .ci/run, so both build it the same way.
graph2d_build_bench() {
  local build=$1
  local werror=OFF
  [ -n "${CI:-}" ] && werror=ON
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DGRAPH2D_BUILD_BENCH=ON \
    -DGRAPH2D_BUILD_TESTS=OFF -DGRAPH2D_WERROR="$werror" >/dev/null
  cmake --build "$build" --target graph2d_bench --parallel "${BENCH_JOBS:-2}"
}
