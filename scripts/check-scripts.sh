#!/usr/bin/env bash
# Checks every tracked shell script (*.sh, and .ci/run) with shellcheck, the
# files they source followed. A warning that is wrong is silenced on its own
# line, with the reason: "# shellcheck disable=SCxxxx # why".
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
who=check-scripts
# shellcheck source=scripts/lib.sh
source "$root/scripts/lib.sh"
cd "$root"
need_tools git shellcheck

git rev-parse --is-inside-work-tree >/dev/null 2>&1 ||
    fail "$root is not a git checkout; the scripts checked are the tracked ones"
files=()
while IFS= read -r -d '' f; do
    # A file deleted but not yet staged is not there to check.
    if [ -e "$f" ]; then files+=("$f"); fi
done < <(git ls-files -z -- '*.sh' .ci/run)
((${#files[@]})) || fail "no tracked shell script"

# From the top folder, so that "# shellcheck source=scripts/lib.sh" is found.
shellcheck --external-sources "${files[@]}" ||
    fail "shellcheck: $(shellcheck --version | sed -n 's/^version: //p') reported the lines above"
echo "check-scripts: ${#files[@]} scripts pass shellcheck"
