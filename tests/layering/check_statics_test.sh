#!/usr/bin/env bash
# The statics check passes on the tree as it is, fails on a copy with one
# unlisted mutable static planted in each form it counts (or a listed one
# gone), and still passes with each form it does not count planted.
set -uo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
check="$root/scripts/check-statics"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failures=0

"$check" "$root" >/dev/null || { echo "FAIL: the tree itself does not pass the check"; failures=$((failures + 1)); }

copy() {  # a command run inside the copy's root that plants something
    rm -rf "$work/tree" && mkdir -p "$work/tree" && cp -r "$root/src" "$root/docs" "$work/tree/"
    (cd "$work/tree" && eval "$*")
}
caught() {  # name, then the planting command
    local name="$1"; shift
    copy "$@"
    if "$check" "$work/tree" >"$work/out"; then
        echo "FAIL: $name passed the check"
        failures=$((failures + 1))
    else
        echo "ok: $name -> $(head -n1 "$work/out")"
    fi
}
passed() {  # name, then the planting command
    local name="$1"; shift
    copy "$@"
    if "$check" "$work/tree" >"$work/out"; then
        echo "ok: $name passes"
    else
        echo "FAIL: $name was counted: $(head -n1 "$work/out")"
        failures=$((failures + 1))
    fi
}

f=src/menus/MainScene.cpp
caught "data in an anonymous namespace" \
    "printf 'namespace sr::game {\nnamespace {\nint g_planted = 0;\n}\n}\n' >> $f"
caught "static data at namespace scope" \
    "printf 'namespace sr::game {\nstatic std::string planted;\n}\n' >> $f"
caught "a function-local static" \
    "printf 'namespace sr::game {\nint plantedCount() {\n    static int calls = 0;\n    return ++calls;\n}\n}\n' >> $f"
caught "a function-local static with a braced initialiser after a lambda" \
    "printf 'namespace sr::game {\nvoid planted() {\n    auto f = [] { return 1; };\n    static std::vector<int> seen{f()};\n}\n}\n' >> $f"
caught "a static data member" \
    "sed -i 's|^class MainScene : public ComponentOf<MainScene> {|&\npublic:\n    static inline int planted = 0;|' src/menus/MainScene.h"
caught "a const pointer to mutable data" \
    "printf 'namespace sr::game {\nint& planted() {\n    static int* const p = new int(0);\n    return *p;\n}\n}\n' >> $f"
caught "a thread_local" \
    "printf 'namespace sr::game {\nvoid planted() {\n    thread_local int depth = 0;\n    ++depth;\n}\n}\n' >> $f"
caught "a listed static that is gone" \
    "sed -i 's|static bool sinkAdded = false;|bool sinkAdded = false;|' src/app/Game.cpp"

passed "constants, references, functions and locals" \
    "printf 'namespace sr::game {\nnamespace {\nconstexpr int kPlanted = 1;\nconst std::string kName = \"x\";\nconst char* const kNames[] = {\"a\"};\nint plantedFn(int a);\nstd::string& plantedRef = RunState::current().sceneName;\n}\nstruct Planted {\n    static constexpr int k = 2;\n    static const int c;\n    static void f();\n    static inline std::string& r = RunState::current().sceneName;\n    int member = 0;\n};\nint plantedUse() {\n    static const std::string none;\n    static constexpr int two = 2;\n    int local = 0;\n    return local + two;\n}\n}\n' >> $f"

[ "$failures" -eq 0 ] && echo "check-statics: every planted static was caught, and nothing else"
exit "$failures"
