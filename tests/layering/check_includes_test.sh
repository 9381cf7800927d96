#!/usr/bin/env bash
# The include check passes on the tree as it is, and fails on a copy of the
# tree with one wrong include or link planted: each way a wrong include can
# be written, a wrong-way include inside the engine layer, and a link list
# that drifts from the includes in either direction.
set -uo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
check="$root/scripts/check-includes"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failures=0

"$check" "$root" 2>/dev/null || { echo "FAIL: the tree itself does not pass the check"; failures=$((failures + 1)); }

plant() {  # name, then a command run inside the copy's src/ that plants the fault
    local name="$1"; shift
    rm -rf "$work/tree" && mkdir -p "$work/tree" && cp -r "$root/src" "$work/tree/src"
    (cd "$work/tree/src" && eval "$*")
    if "$check" "$work/tree" 2>"$work/out"; then
        echo "FAIL: $name passed the check"
        failures=$((failures + 1))
    else
        echo "ok: $name -> $(head -n1 "$work/out")"
    fi
}

plant "an angle-bracket include of another game folder" \
    "echo '#include <hunt/Gameplay.h>' >> menus/MainScene.cpp"
plant "a spaced include of another game folder" \
    "echo '#  include \"hunt/Gameplay.h\"' >> menus/MainScene.cpp"
plant "a game header included from the engine layer" \
    "echo '#include \"run/SceneNames.h\"' >> platform/core/Engine.cpp"
plant "a wrong-way include inside the engine layer" \
    "echo '#include \"platform/window/Display.h\"' >> platform/render/Renderer.cpp"
plant "an engine folder with no row in the layering table" \
    "mkdir platform/extra && echo '#include \"platform/core/Engine.h\"' > platform/extra/Extra.cpp"
plant "a library that includes what it does not link" \
    "echo '#include \"platform/tween/Tween.h\"' >> trophies/TrophyBook.cpp"
plant "a library that links what it never includes" \
    "sed -i 's/LINKS sr_core sr_physics sr_recast/LINKS sr_core sr_physics sr_audio sr_recast/' platform/nav/CMakeLists.txt"

[ "$failures" -eq 0 ] && echo "check-includes: every planted fault was caught"
exit "$failures"
