#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Fails when any tracked C++ source differs from .clang-format, naming each
# place; changes nothing. Debian's clang-format, as scripts/install-deps.sh
# installs it: another version may format the same file otherwise.
#   scripts/check-format.sh
set -euo pipefail
cd "$(dirname "$0")/.."

if ! command -v clang-format >/dev/null; then
    echo "missing: clang-format (run scripts/install-deps.sh)" >&2
    exit 1
fi
# The tracked files, not whatever a build left in the tree.
if ! git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    echo "error: the format check reads the tracked sources from git; this is no git checkout" >&2
    exit 1
fi

mapfile -d '' sources < <(git ls-files -z -- '*.cpp' '*.h')
if ((${#sources[@]} == 0)); then
    echo "error: git lists no C++ source to check" >&2
    exit 1
fi
echo "$(clang-format --version): ${#sources[@]} sources"
if ! clang-format --dry-run -Werror "${sources[@]}"; then
    echo "error: the sources above differ from .clang-format; run clang-format -i on them" >&2
    exit 1
fi
