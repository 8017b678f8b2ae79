# Cross-compiling for 64-bit Windows on Debian with MinGW-w64
# (g++-mingw-w64-x86-64-posix): the same file builds Qt Base for Windows in
# scripts/build-windows and the program through the "windows" preset.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

# The posix variant of the compiler: std::thread and std::mutex need its
# winpthreads; the win32 variant has neither.
set(mingw_triple x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${mingw_triple}-gcc-posix)
set(CMAKE_CXX_COMPILER ${mingw_triple}-g++-posix)
set(CMAKE_RC_COMPILER ${mingw_triple}-windres)

# Programs carry MinGW's C and C++ runtime (libgcc, libstdc++, winpthreads)
# inside: no MinGW DLL has to be shipped beside them.
set(CMAKE_EXE_LINKER_FLAGS_INIT -static)

# Headers, libraries and CMake packages come from the MinGW system and the
# cross-built Qt only, never from Debian's own /usr; programs (moc, rcc and
# the other host tools) from the build machine.
set(CMAKE_FIND_ROOT_PATH /usr/${mingw_triple})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# What scripts/build-windows puts into its cache outside the checkout
# (KESTRANO_WINDOWS_CACHE, by default ~/.cache/kestrano-windows): Qt Base
# cross-built in qt/, the other headers and libraries in libs/. While Qt
# itself is being built there is no Qt there yet.
if(DEFINED ENV{KESTRANO_WINDOWS_CACHE} AND NOT "$ENV{KESTRANO_WINDOWS_CACHE}" STREQUAL "")
  set(kestrano_windows_cache "$ENV{KESTRANO_WINDOWS_CACHE}")
else()
  set(kestrano_windows_cache "$ENV{HOME}/.cache/kestrano-windows")
endif()
foreach(prefix qt libs)
  if(IS_DIRECTORY "${kestrano_windows_cache}/${prefix}")
    list(APPEND CMAKE_FIND_ROOT_PATH "${kestrano_windows_cache}/${prefix}")
    list(APPEND CMAKE_PREFIX_PATH "${kestrano_windows_cache}/${prefix}")
  endif()
endforeach()

# pkg-config (the build machine's) reads the .pc files of those Windows
# libraries alone, never Debian's own: a module found there (xcb, for one)
# would be a Linux library.
set(pkg_config_dirs)
foreach(root IN LISTS CMAKE_FIND_ROOT_PATH)
  list(APPEND pkg_config_dirs "${root}/lib/pkgconfig")
endforeach()
string(REPLACE ";" ":" pkg_config_dirs "${pkg_config_dirs}")
set(ENV{PKG_CONFIG_LIBDIR} "${pkg_config_dirs}")
set(ENV{PKG_CONFIG_PATH} "")
