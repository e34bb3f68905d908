# Shared by ./run, ./test, packaging/build-deb and .ci/run: install what is
# missing (Debian 12 packages), then configure and build a CMake preset, as
# the tree's owner. Meant to be sourced from the tree's top.

# What each script needs, in steps, so that the first picture does not wait
# for tools that only the tests or CI use:
# building and running the two programs (./run);
GRAPH2D_RUN_PACKAGES=(
  g++ cmake ninja-build pkg-config
  qt6-base-dev qt6-svg-dev qt6-qpa-plugins libqt6svg6 libgl-dev fonts-dejavu-core
  qt6-tools-dev qt6-l10n-tools
  libmpfi-dev zlib1g-dev
)
# making the Debian package of them: dpkg-shlibdeps and dpkg-buildflags, and
# file, with which CPack finds the programs whose libraries Depends names
# (packaging/build-deb);
GRAPH2D_DEB_PACKAGES=(dpkg-dev file)
# the test programs and what the tests call: the Czech locale's tools, the
# desktop data's validators, the manual pages' check and the PDF tools that
# read the pictures and prints back, and the X server of the screenshot
# test (./test);
GRAPH2D_TEST_PACKAGES=(
  libgtest-dev libgmock-dev locales
  dpkg-dev file appstream desktop-file-utils shared-mime-info man-db groff-base
  poppler-utils texlive-latex-base texlive-pictures xvfb xauth
)
# the second compiler, the fuzzer, the formatter, the benchmark, and the
# Debian packages' build roots and checks (.ci/run).
GRAPH2D_CI_PACKAGES=(
  clang libclang-rt-14-dev clang-format-14
  libbenchmark-dev libmuparser-dev
  debootstrap lintian
)

# graph2d_install_missing [run|deb|test|ci]: installs the packages of that
# step that are not installed yet: run, the programs'; deb, those and the
# package's tools; test (the default), those and the tests'; ci, all. apt's
# own lines show what is fetched and set up, since a fresh machine spends
# minutes here. Without root, through sudo; where there is no sudo, or it
# refuses, nothing is installed: the one line to paste as root is printed,
# and the status is 1.
graph2d_install_missing() {
  local wanted=("${GRAPH2D_RUN_PACKAGES[@]}")
  case "${1:-test}" in
    run) ;;
    deb) wanted+=("${GRAPH2D_DEB_PACKAGES[@]}") ;;
    test) wanted+=("${GRAPH2D_DEB_PACKAGES[@]}" "${GRAPH2D_TEST_PACKAGES[@]}") ;;
    ci)
      wanted+=("${GRAPH2D_DEB_PACKAGES[@]}" "${GRAPH2D_TEST_PACKAGES[@]}"
        "${GRAPH2D_CI_PACKAGES[@]}")
      ;;
    *)
      echo "graph2d_install_missing: unknown step '$1'" >&2
      return 64
      ;;
  esac
  local missing=()
  local package
  for package in "${wanted[@]}"; do
    case " ${missing[*]} " in *" $package "*) continue ;; esac
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
      missing+=("$package")
    fi
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  local sudo=()
  if [ "$(id -u)" -ne 0 ]; then
    if ! graph2d_sudo_works; then
      # A machine that has never fetched the package lists finds none of
      # the packages until apt-get update has.
      local update=
      compgen -G '/var/lib/apt/lists/*_Packages*' >/dev/null || update='apt-get update && '
      {
        echo "$0: these packages are missing, and installing them needs root: ${missing[*]}"
        echo "Paste this line as root (su - makes you root), then run $0 again:"
        echo "  ${update}apt-get install -y --no-install-recommends ${missing[*]}"
      } >&2
      return 1
    fi
    sudo=(sudo)
  fi
  echo "Installing: ${missing[*]}"
  "${sudo[@]}" apt-get update
  # Through env: sudo would drop DEBIAN_FRONTEND from the environment.
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends \
    "${missing[@]}"
}

# graph2d_sudo_works: whether this user may run commands as root through
# sudo (which asks for the password if it wants one).
graph2d_sudo_works() {
  command -v sudo >/dev/null 2>&1 && sudo -v
}

# The tests check that reading numbers ignores a Czech process locale (a
# decimal comma); make that locale available to them. Where it cannot be
# made, those tests show as skipped, and the line that makes it is printed.
graph2d_czech_locale() {
  locale -a 2>/dev/null | grep -qi '^cs_CZ\.utf-\?8$' && return 0
  local make=(localedef -i cs_CZ -f UTF-8 cs_CZ.UTF-8)
  if [ "$(id -u)" -eq 0 ]; then
    "${make[@]}" 2>/dev/null && return 0
  elif graph2d_sudo_works; then
    sudo "${make[@]}" 2>/dev/null && return 0
  fi
  {
    echo "Note: the cs_CZ.UTF-8 locale is not installed, so the tests that need it are skipped."
    echo "As root, this line makes it: ${make[*]}"
  } >&2
}

# When root runs a script in a tree that another user owns (sudo ./run in a
# clone of one's own), what it builds must stay that user's, or the user's
# next run could not write build/. So root installs what is missing, and
# then the script runs again as the tree's owner, who finds nothing missing.

# graph2d_other_owner: true when this is root in a tree that another user
# owns; sets GRAPH2D_OWNER to that user's ID.
graph2d_other_owner() {
  [ "$(id -u)" -eq 0 ] || return 1
  GRAPH2D_OWNER=$(stat -c %u .)
  [ "$GRAPH2D_OWNER" -ne 0 ]
}

# graph2d_as_owner COMMAND...: runs COMMAND as the tree's owner (found by
# graph2d_other_owner), with that user's home and groups, and returns its
# status. Files in build/ that are not the owner's (left by an earlier run as
# root) are given back to the owner first. An owner without an account here
# has no home or groups to run with: then nothing runs, the command that
# would run it as that user ID is printed, and the status is 1.
graph2d_as_owner() {
  local uid=$GRAPH2D_OWNER
  local entry
  entry=$(getent passwd "$uid" || true)
  if [ -z "$entry" ]; then
    {
      echo "$0: this tree belongs to user ID $uid, which has no account here, so it is not"
      echo "built as its owner. What was missing is installed; to build as that user ID, run:"
      echo "  setpriv --reuid=$uid --regid=$(stat -c %g .) --clear-groups$(printf ' %q' "$@")"
    } >&2
    return 1
  fi
  local name group home
  IFS=: read -r name _ _ group _ home _ <<<"$entry"
  if [ -d build ] && [ -n "$(find build ! -user "$uid" -print -quit)" ]; then
    chown -R "$uid:$group" build
    echo "$0: build/ held files that an earlier run as root left; they are $name's again."
  fi
  echo "$0: the tree is $name's, so it is built as $name."
  # root's runtime folder is not the owner's; the owner's own is, if it has one.
  local runtime=()
  [ -d "/run/user/$uid" ] && runtime=("XDG_RUNTIME_DIR=/run/user/$uid")
  setpriv --reuid="$uid" --regid="$group" --init-groups \
    env -u XDG_RUNTIME_DIR HOME="$home" USER="$name" LOGNAME="$name" "${runtime[@]}" "$@"
}

# graph2d_become_owner SCRIPT [ARGUMENTS...]: as root in a tree that another
# user owns, runs SCRIPT (a path from the tree's top) again as that user and
# exits with its status; otherwise returns at once.
graph2d_become_owner() {
  graph2d_other_owner || return 0
  local status=0
  graph2d_as_owner "$@" || status=$?
  exit "$status"
}

# graph2d_check_build: a user whose build/ holds files of someone else's
# (root's, from an earlier run as root) could not write them: says so, with
# the one command that gives them back, and fails. The same for a tree the
# user cannot write at all. Otherwise, and for root, does nothing.
graph2d_check_build() {
  local me
  me=$(id -u)
  [ "$me" -eq 0 ] && return 0
  local stranger= mended=$PWD/build
  if [ -e build ]; then
    stranger=$(find build ! -user "$me" -print -quit 2>/dev/null)
  elif [ ! -w . ]; then
    stranger=. mended=$PWD
  fi
  [ -z "$stranger" ] && return 0
  local whose
  whose=$(stat -c %U "$stranger" 2>/dev/null || echo "another user")
  local mend="chown -R $(id -un): $mended" how="As root, run this line"
  if command -v sudo >/dev/null 2>&1; then
    mend="sudo $mend" how="Run this line"
  fi
  {
    echo "$0: $stranger belongs to $whose (an earlier run as $whose?), so you cannot write it."
    echo "$how, then $0 again:"
    echo "  $mend"
  } >&2
  return 1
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
