#!/usr/bin/env bash
# lintian finds no error in the Debian package; its other findings are shown.
#   package_lintian_test.sh PACKAGE-FOLDER
set -euo pipefail
source "$(dirname "$0")/lib.sh"
need lintian
packages=("$1"/veltor_*.deb)
[ -f "${packages[0]}" ] || fail "no package in $1"
lintian --fail-on error --display-info "${packages[0]}" || fail "lintian reports errors"
echo "lintian reports no error"
