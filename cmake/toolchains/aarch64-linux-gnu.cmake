# Cross build for 64-bit ARM Linux with Debian's cross compiler (gcc/g++-aarch64-linux-gnu)
# against the arm64 multiarch libraries (libsdl2-dev:arm64 and the rest, installed by
# `tools/test --arch arm64`). Test programs run under user-mode emulation (qemu-aarch64).
#
#   cmake -S . -B build-arm64 -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/aarch64-linux-gnu.cmake
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)
# Debian's name of the architecture (package suffix and /usr/lib/jvm folder names).
set(PICTAVO_DEBIAN_ARCH arm64)

set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)

# Multiarch: the arm64 libraries live in /usr/lib/aarch64-linux-gnu beside the host's and
# share /usr/include; CMAKE_LIBRARY_ARCHITECTURE makes find_library look there first. The
# cross pkg-config reads only the arm64 .pc files.
find_program(PICTAVO_CROSS_PKG_CONFIG aarch64-linux-gnu-pkg-config)
if(PICTAVO_CROSS_PKG_CONFIG)
  set(PKG_CONFIG_EXECUTABLE ${PICTAVO_CROSS_PKG_CONFIG} CACHE FILEPATH "pkg-config for arm64")
else()
  set(ENV{PKG_CONFIG_LIBDIR} /usr/lib/aarch64-linux-gnu/pkgconfig:/usr/share/pkgconfig)
endif()
# Never pick up an x86-64 library from the host's own folders.
set(CMAKE_IGNORE_PATH /usr/lib/x86_64-linux-gnu /lib/x86_64-linux-gnu)

# ctest and gtest_discover_tests run every test program through the emulator; the arm64
# loader and libraries come from the multiarch folders of the host's root.
find_program(PICTAVO_QEMU_AARCH64 qemu-aarch64)
if(PICTAVO_QEMU_AARCH64)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${PICTAVO_QEMU_AARCH64})
endif()
