# The program for arm64 (64-bit ARM Linux, such as a Raspberry Pi's Raspberry Pi OS or Debian), built
# here with Debian's cross compiler (g++-aarch64-linux-gnu) against the arm64 libraries that dpkg's
# multiarch installs beside the machine's own (libncurses-dev:arm64, …), and run here under qemu:
#   cmake -S . -B build/arm64 -DCMAKE_TOOLCHAIN_FILE=cmake/aarch64-linux-gnu.cmake
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
# Libraries in /usr/lib/aarch64-linux-gnu, CMake's and pkg-config's files beside them.
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)
set(ENV{PKG_CONFIG_LIBDIR} /usr/lib/aarch64-linux-gnu/pkgconfig:/usr/share/pkgconfig)
# The machine's own libraries are never taken for arm64 ones.
set(CMAKE_IGNORE_PATH /usr/lib/x86_64-linux-gnu /lib/x86_64-linux-gnu)

# The programs built run under qemu's user mode: the configure checks that run a program, the tests
# (ctest puts it before each test program) and the same-digits comparison.
find_program(KOLVENTA_QEMU_AARCH64 qemu-aarch64)
if(KOLVENTA_QEMU_AARCH64)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${KOLVENTA_QEMU_AARCH64})
endif()
