#!/usr/bin/env bash
# Installs the Debian packages the build, the game and the tests need, only those missing.
# Sourced or run by tools/play and tools/test; safe to run again.
set -euo pipefail

PICTAVO_PACKAGES=(
  build-essential cmake pkg-config git lld
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev
  nlohmann-json3-dev libcurl4-openssl-dev zlib1g-dev libcairo2-dev libvorbis-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-dejavu-core fonts-wqy-microhei
  openjdk-17-jdk-headless
  nginx-light
)
PICTAVO_TEST_PACKAGES=(
  libcpp-httplib-dev nginx-light xvfb xauth
  clang  # the fuzz build (tools/fuzz)
  curl   # the peer of the download benchmark (bench/download.cpp)
)

# The cross build (tools/test --arch arm64): Debian's cross compiler, the user-mode
# emulator and the arm64 builds of the libraries the game links (multiarch: installed beside
# the host's, which apt moves to the same version where they differ). nlohmann-json and
# cpp-httplib's headers and the JDK's jni.h are the host's.
PICTAVO_ARM64_PACKAGES=(
  gcc-aarch64-linux-gnu g++-aarch64-linux-gnu qemu-user
  libsdl2-dev:arm64 libsdl2-image-dev:arm64 libsdl2-ttf-dev:arm64 libsdl2-mixer-dev:arm64
  libcurl4-openssl-dev:arm64 zlib1g-dev:arm64 libcairo2-dev:arm64 libvorbis-dev:arm64
  libgtest-dev:arm64 libgmock-dev:arm64 libbenchmark-dev:arm64 libcpp-httplib-dev:arm64
  openjdk-17-jre-headless:arm64
)

pictavo_sudo() {
  if [ "$(id -u)" -ne 0 ]; then sudo "$@"; else "$@"; fi
}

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
  pictavo_sudo env DEBIAN_FRONTEND=noninteractive apt-get update -q
  # shellcheck disable=SC2086
  pictavo_sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends $missing
}

# Adds a foreign architecture to dpkg (once) and installs the cross packages for it.
pictavo_install_arch_packages() {
  local arch="$1"
  shift
  if ! { dpkg --print-architecture; dpkg --print-foreign-architectures; } | grep -qx "$arch"; then
    echo "pictavo: adding the $arch architecture to dpkg"
    pictavo_sudo dpkg --add-architecture "$arch"
    pictavo_sudo env DEBIAN_FRONTEND=noninteractive apt-get update -q
  fi
  local wanted=("$@")
  # libsdl2-mixer-dev:arm64 needs some JACK development package; take the same one as the
  # host has (JACK 1 or JACK 2 cannot both be installed), so apt need not swap the host's.
  local jack
  for jack in libjack-dev libjack-jackd2-dev; do
    if dpkg-query -W -f='${Status}' "$jack:$(dpkg --print-architecture)" 2>/dev/null | grep -q "install ok installed"; then
      wanted+=("$jack:$arch")
    fi
  done
  pictavo_install_packages "${wanted[@]}"
}

if [ "${BASH_SOURCE[0]}" = "$0" ]; then
  case "${1:-}" in
    --arch)
      case "${2:-}" in
        arm64) pictavo_install_arch_packages arm64 "${PICTAVO_ARM64_PACKAGES[@]}" ;;
        *) echo "tools/deps.sh: unknown architecture '${2:-}' (known: arm64)" >&2; exit 2 ;;
      esac
      ;;
    *)
      pictavo_install_packages "${PICTAVO_PACKAGES[@]}"
      if [ "${1:-}" = "--test" ]; then
        pictavo_install_packages "${PICTAVO_TEST_PACKAGES[@]}"
      fi
      ;;
  esac
fi
