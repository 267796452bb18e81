# Cross-builds for 64-bit Windows with Debian's MinGW-w64 compiler, in its POSIX thread flavour (std::thread, OpenMP).

set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(triple x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${triple}-gcc-posix)
set(CMAKE_CXX_COMPILER ${triple}-g++-posix)
set(CMAKE_RC_COMPILER ${triple}-windres)

# Libraries and headers come from the toolchain and from the cross-built dependencies, never from the build machine.
set(OSTREL_DEPENDENCY_PREFIX "" CACHE PATH "Where scripts/windows-deps.sh installed the cross-built libraries")
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES OSTREL_DEPENDENCY_PREFIX)
set(CMAKE_FIND_ROOT_PATH /usr/${triple} ${OSTREL_DEPENDENCY_PREFIX})
set(ENV{PKG_CONFIG_LIBDIR} ${OSTREL_DEPENDENCY_PREFIX}/lib/pkgconfig)
set(ENV{PKG_CONFIG_PATH} "")
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# What the compiler's own runtime needs is linked in, so that the results need only the system's libraries.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static")
