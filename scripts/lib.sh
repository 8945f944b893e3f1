# Shared by the scripts: the project's root and the installation of what a fresh Debian 12 lacks.
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
packages=(g++ cmake ninja-build pkg-config libboost1.81-dev libicu-dev libcld2-dev libxslt1-dev libxml2-dev
          libtinyxml2-dev libssl-dev libgtest-dev libgmock-dev clang-format groff-base)
jobs="${WORDMILL_JOBS:-$(nproc)}"
[ "$jobs" -gt 8 ] && jobs=8

ensure_packages() {
    local missing=()
    for p in "${packages[@]}" "$@"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing: ${missing[*]}" >&2
    local sudo=()
    if [ "$(id -u)" -ne 0 ]; then
        if command -v sudo >/dev/null 2>&1; then
            sudo=(sudo)
        else
            echo "Please install these packages as root: apt-get install ${missing[*]}" >&2
            return 1
        fi
    fi
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq >&2 &&
        "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}" >&2 || {
        echo "Could not install: ${missing[*]}" >&2
        return 1
    }
}

# build_preset PRESET [TARGET]: configure once, then build incrementally (everything, or the target).
build_preset() {
    local preset="$1"
    local target="${2:-}"
    if [ ! -f "$root/build/$preset/build.ninja" ]; then
        cmake --preset "$preset" -S "$root" >&2 || return 1
    fi
    cmake --build "$root/build/$preset" -j "$jobs" ${target:+--target "$target"} >&2
}
