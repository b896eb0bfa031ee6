#!/usr/bin/env bash
# Checks that every tracked C++ file (*.cpp, *.h) is formatted as
# .clang-format says: a dry run of clang-format (Debian's, version 14) that
# changes nothing and lists the files that differ. One is fixed with
# "clang-format -i FILE".
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
who=check-format
# shellcheck source=scripts/lib.sh
source "$root/scripts/lib.sh"
cd "$root"
need_tools git clang-format

git rev-parse --is-inside-work-tree >/dev/null 2>&1 ||
    fail "$root is not a git checkout; the files checked are the tracked ones"
files=()
while IFS= read -r -d '' f; do
    # A file deleted but not yet staged is not there to check.
    if [ -e "$f" ]; then files+=("$f"); fi
done < <(git ls-files -z -- '*.cpp' '*.h')
((${#files[@]})) || fail "no tracked *.cpp or *.h file"

# One run over them all; each difference is reported as
# "FILE:LINE:COLUMN: error: code should be clang-formatted".
report="$(clang-format --dry-run --Werror "${files[@]}" 2>&1)" && {
    echo "check-format: ${#files[@]} files follow .clang-format"
    exit 0
}
mapfile -t differ < <(sed -n 's/^\(.*\):[0-9]*:[0-9]*: error: code should be clang-formatted.*/\1/p' <<<"$report" | sort -u)
echo "check-format: $(clang-format --version)" >&2
head -n 12 <<<"$report" >&2
((${#differ[@]})) || fail "clang-format failed"
echo "check-format: FAILED: ${#differ[@]} file(s) differ from .clang-format (clang-format -i FILE fixes one):" >&2
printf '  %s\n' "${differ[@]}" >&2
exit 1
