# Shared by the scripts in this folder; sourced, not run.
#
#   TARN_PRESET      the CMake preset to use (default, release, asan, tsan, clang, windows or fuzz)
#   TARN_BUILD_ROOT  the folder that holds a build folder for each preset (build)
#   TARN_JOBS        how many compilers and tests run at once (one for each core)

set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
preset=${TARN_PRESET:-default}
build=${TARN_BUILD_ROOT:-$root/build}/$preset
jobs=${TARN_JOBS:-$(nproc)}

install_missing_packages() {
  command -v dpkg-query >/dev/null || return 0
  local package missing=() as_root=()
  for package in $(grep -v '^#' "$root/scripts/packages.txt"); do
    [[ $(dpkg-query -W -f='${db:Status-Status}' "$package" 2>/dev/null) == installed ]] || missing+=("$package")
  done
  ((${#missing[@]} > 0)) || return 0
  ((EUID == 0)) || as_root=(sudo)
  echo "Installing ${missing[*]}"
  "${as_root[@]}" apt-get update -qq
  "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# build_targets TARGET...
build_targets() {
  install_missing_packages
  cmake -S "$root" -B "$build" --preset "$preset" --log-level=WARNING >/dev/null
  cmake --build "$build" --parallel "$jobs" --target "$@"
}
