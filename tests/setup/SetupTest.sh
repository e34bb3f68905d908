#!/usr/bin/env bash
# What tools/setup.sh decides, with the commands it would run replaced by
# stubs that log their arguments: which packages a step installs and how
# (as root, through sudo, or not at all but with the line to paste), what a
# user whose build/ holds someone else's files is told, and what root does in
# a tree that another user owns.
#   SetupTest.sh SETUP_SH
set -uo pipefail
setup=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
real_uid=$(id -u)

# The real tools the set-up uses beside the stubbed ones; nothing else is on
# the PATH, so no sudo of this machine's is found.
bin=$work/bin
mkdir -p "$bin"
for tool in bash grep sed find tr env cat; do ln -s "$(command -v "$tool")" "$bin/$tool"; done
stub() { printf '#!%s\n%s\n' "$(command -v bash)" "$2" >"$bin/$1" && chmod +x "$bin/$1"; }
stub dpkg-query 'case " $MISSING " in *" ${!#} "*) exit 1 ;; esac; printf "install ok installed"'
stub id 'case "$1" in -u) echo "$AS_UID" ;; -un) echo "$AS_NAME" ;; esac'
stub stat 'case "$2" in %u) echo "$TREE_UID" ;; %g) echo 4343 ;; %U) echo root ;; esac'
stub getent 'if [ -n "$OWNER_ENTRY" ]; then echo "$OWNER_ENTRY"; else exit 2; fi'
for logged in apt-get chown setpriv; do
  stub "$logged" "echo \"\${DEBIAN_FRONTEND:+DEBIAN_FRONTEND=\$DEBIAN_FRONTEND }$logged \$*\" >>\"\$LOG\"; exit \${EXIT_STATUS:-0}"
done
# sudo, like the real one, hands the command a cleared environment.
with_sudo() {
  stub sudo 'if [ "$1" = -v ]; then exit "${SUDO_REFUSES:-0}"; fi
echo sudo >>"$LOG"
exec env -i PATH="$PATH" LOG="$LOG" "$@"'
}
without_sudo() { rm -f "$bin/sudo"; }

failures=0
fail() {
  echo "FAIL ($case): $*" >&2
  failures=$((failures + 1))
}

# run VAR=VALUE... -- COMMAND...: runs COMMAND after sourcing the set-up, in a
# tree of its own with a build/ that holds one file, with only VARs set;
# leaves out, err, log and status.
run() {
  local vars=()
  while [ "$1" != -- ]; do vars+=("$1") && shift; done
  shift
  local tree=$work/tree
  rm -rf "$tree" && mkdir -p "$tree/build" && touch "$tree/build/CMakeCache.txt"
  : >"$work/log"
  status=0
  (cd "$tree" && env -i PATH="$bin" LOG="$work/log" MISSING= AS_UID=1000 AS_NAME=newcomer \
    TREE_UID=1000 OWNER_ENTRY= "${vars[@]}" \
    bash -c 'source "$0"; "$@"' "$setup" "$@") >"$work/out" 2>"$work/err" || status=$?
  out=$(cat "$work/out") err=$(cat "$work/err") log=$(cat "$work/log")
  tree_path=$tree
}
expect_status() { [ "$status" -eq "$1" ] || fail "status $status, not $1; $err"; }
expect_log() { [ "$log" = "$1" ] || fail "ran '$log', not '$1'"; }
expect_err_line() { grep -qxE -- "$1" <<<"$err" || fail "no line '$1' in: $err"; }

paste_line='  (apt-get update && )?apt-get install -y --no-install-recommends g\+\+ cmake'
case="nothing missing: nothing installed"
run -- graph2d_install_missing ci
expect_status 0
expect_log ""

for refusal in "no sudo" "sudo refuses"; do
  case="a user, $refusal: the line to paste, nothing installed"
  if [ "$refusal" = "no sudo" ]; then without_sudo; else with_sudo; fi
  run MISSING="cmake g++" SUDO_REFUSES=1 -- graph2d_install_missing run
  expect_status 1
  expect_log ""
  expect_err_line "$paste_line"
done

case="a user with sudo: apt-get through sudo, unasked"
with_sudo
run MISSING="cmake g++" -- graph2d_install_missing run
expect_status 0
expect_log "sudo
apt-get update
sudo
DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends g++ cmake"

case="root: apt-get itself; the package's step leaves out the tests' packages"
without_sudo
run AS_UID=0 MISSING="libgtest-dev poppler-utils file dpkg-dev g++" -- graph2d_install_missing deb
expect_status 0
expect_log "apt-get update
DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends g++ dpkg-dev file"

case="a user whose build/ holds root's files: the one command that mends it"
run AS_UID=4242 -- graph2d_check_build
expect_status 1
expect_err_line "  chown -R newcomer: $tree_path/build"
case="a user whose build/ is all theirs: nothing said"
run AS_UID="$real_uid" -- graph2d_check_build
expect_status 0
[ -z "$err" ] || fail "said: $err"

case="root in a user's tree: build/ given back, the script again as its owner, its status"
run AS_UID=0 TREE_UID=4242 OWNER_ENTRY="newcomer:x:4242:4343::/home/newcomer:/bin/bash" \
  EXIT_STATUS=3 -- graph2d_become_owner ./run --an-argument
expect_status 3
expect_log "chown -R 4242:4343 build
setpriv --reuid=4242 --regid=4343 --init-groups env -u XDG_RUNTIME_DIR HOME=/home/newcomer USER=newcomer LOGNAME=newcomer ./run --an-argument"

case="root in the tree of a user ID without an account: the command to run, nothing run"
run AS_UID=0 TREE_UID=4242 -- graph2d_become_owner ./run
expect_status 1
expect_log ""
expect_err_line "  setpriv --reuid=4242 --regid=4343 --clear-groups \./run"

case="root in its own tree: the script goes on as root"
run AS_UID=0 TREE_UID=0 -- eval 'graph2d_become_owner ./run && echo went on'
expect_status 0
expect_log ""
[ "$out" = "went on" ] || fail "printed '$out'"

if [ "$failures" -ne 0 ]; then
  echo "$failures failure(s)" >&2
  exit 1
fi
echo "set-up decisions: all as expected"
