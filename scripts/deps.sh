#!/usr/bin/env bash
# Installs the Debian packages that Sleevit needs and that are missing.
# Usage: scripts/deps.sh build|test|bench|fuzz   (each includes build)
set -euo pipefail

build_packages=(cmake ninja-build g++ ccache qt6-base-dev libgl-dev libcups2-dev)
test_packages=(xvfb xauth xdotool x11-utils cups cups-client cups-bsd printer-driver-cups-pdf
               cups-filters poppler-utils imagemagick python3 fonts-dejavu-core gdb)
# The browser that the help page end-to-end test opens.
test_packages+=(chromium)
test_packages+=(xclip) # end-to-end tests read a field's text through the X clipboard
test_packages+=(clang-format)
bench_packages=(glabels time)
fuzz_packages=(clang libclang-rt-dev xxd)

wanted=("${build_packages[@]}")
case "${1:-build}" in
build) ;;
test) wanted+=("${test_packages[@]}") ;;
bench) wanted+=("${test_packages[@]}" "${bench_packages[@]}") ;;
fuzz) wanted+=("${fuzz_packages[@]}") ;;
*) echo "usage: $0 build|test|bench|fuzz" >&2; exit 2 ;;
esac

missing=()
for package in "${wanted[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'ok installed'; then
        missing+=("$package")
    fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
if [ "$(id -u)" -ne 0 ]; then
    sudo="sudo"
fi
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -q
$sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
