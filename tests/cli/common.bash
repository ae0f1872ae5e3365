# Shared start of the command-line test scripts (sourced, not run): a
# scratch folder removed on exit, and fail(), which says what went wrong.
#
#   source "$(dirname "$0")/common.bash"
# sets: work (scratch).
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
