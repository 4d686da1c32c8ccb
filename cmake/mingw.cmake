# Shared part of the cross toolchains for Windows with Debian's MinGW-w64 compilers; the including
# file sets CMAKE_SYSTEM_PROCESSOR and quentax_mingw_triplet.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_C_COMPILER ${quentax_mingw_triplet}-gcc-posix)
set(CMAKE_CXX_COMPILER ${quentax_mingw_triplet}-g++-posix)
set(CMAKE_RC_COMPILER ${quentax_mingw_triplet}-windres)
set(CMAKE_FIND_ROOT_PATH /usr/${quentax_mingw_triplet})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_CROSSCOMPILING_EMULATOR wine)
