#!/usr/bin/env bash
# Installs the Debian packages the build, the game and the tests need, only those missing.
# Sourced or run by tools/play and tools/test; safe to run again.
set -euo pipefail

PICTAVO_PACKAGES=(
  build-essential cmake pkg-config git
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev
  nlohmann-json3-dev libcurl4-openssl-dev zlib1g-dev libcairo2-dev libvorbis-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-dejavu-core fonts-wqy-microhei
  openjdk-17-jdk-headless
  nginx-light
)
PICTAVO_TEST_PACKAGES=(
  libcpp-httplib-dev nginx-light xvfb xauth
)

pictavo_missing_packages() {
  local missing=()
  for p in "$@"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
      missing+=("$p")
    fi
  done
  echo "${missing[@]:-}"
}

pictavo_install_packages() {
  local missing
  missing=$(pictavo_missing_packages "$@")
  if [ -z "$missing" ]; then
    return 0
  fi
  echo "pictavo: installing Debian packages: $missing"
  local sudo=""
  if [ "$(id -u)" -ne 0 ]; then
    sudo="sudo"
  fi
  # shellcheck disable=SC2086
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get update -q
  # shellcheck disable=SC2086
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends $missing
}

if [ "${BASH_SOURCE[0]}" = "$0" ]; then
  pictavo_install_packages "${PICTAVO_PACKAGES[@]}"
  if [ "${1:-}" = "--test" ]; then
    pictavo_install_packages "${PICTAVO_TEST_PACKAGES[@]}"
  fi
fi
