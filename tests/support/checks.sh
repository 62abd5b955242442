# Sourced by the shell tests: a temporary folder gone at exit, fail() that counts, and finish() for the verdict.
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
# finish NAME: says how the checks went and exits with 1 when any failed.
finish() {
    [ $failures -eq 0 ] && echo "$1: all checks passed" || echo "$1: $failures check(s) failed"
    exit $((failures > 0))
}
