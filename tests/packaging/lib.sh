# shellcheck shell=bash
# What the packaging tests share: failing with one line, skipping when a tool is missing (never in
# CI, which installs them all), and a scratch folder removed at the end.

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# Exits with ctest's skip status when a tool is missing, or fails in CI.
need() {
  local tool
  for tool in "$@"; do
    command -v "$tool" >/dev/null && continue
    [ -n "${CI:-}" ] && fail "$tool is missing"
    echo "$tool is not installed: skipped"
    exit 77
  done
}

# A fresh folder for the test's files in $scratch, removed with them when the script ends.
make_scratch() {
  scratch=$(mktemp -d "${TMPDIR:-/tmp}/veltor_package_XXXXXX")
  trap 'cleanup_scratch' EXIT
}
cleanup_scratch() {
  local status=$?
  for pid in ${stop_at_exit:-}; do kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null; done
  rm -rf "$scratch"
  exit "$status"
}
