# The fuzz targets need clang's libFuzzer, so the main build configures and builds a second tree with
# clang under build/fuzz (only the fuzz targets and what they link) as part of its own build.
include(ExternalProject)

set(GAME_FUZZ_ENABLED OFF)
if(NOT GAME_FUZZ STREQUAL "OFF")
  find_program(GAME_FUZZ_CXX NAMES clang++ clang++-14 clang++-15 clang++-16)
  if(GAME_FUZZ_CXX)
    set(GAME_FUZZ_ENABLED ON)
  elseif(GAME_FUZZ STREQUAL "ON")
    message(FATAL_ERROR "GAME_FUZZ=ON needs clang++ (scripts/setup.sh installs it)")
  else()
    message(STATUS "Fuzz targets: off (no clang++; scripts/setup.sh installs it)")
  endif()
endif()

if(GAME_FUZZ_ENABLED)
  set(GAME_FUZZ_BIN ${CMAKE_BINARY_DIR}/fuzz/bin)
  set(fuzz_args -DCMAKE_CXX_COMPILER=${GAME_FUZZ_CXX} -DCMAKE_BUILD_TYPE=RelWithDebInfo -DGAME_FUZZ_BUILD=ON)
  if(CMAKE_CXX_COMPILER_LAUNCHER)
    list(APPEND fuzz_args -DCMAKE_CXX_COMPILER_LAUNCHER=${CMAKE_CXX_COMPILER_LAUNCHER})
  endif()
  ExternalProject_Add(fuzz_targets
    SOURCE_DIR ${CMAKE_SOURCE_DIR}
    BINARY_DIR ${CMAKE_BINARY_DIR}/fuzz
    CMAKE_ARGS ${fuzz_args}
    INSTALL_COMMAND ""
    BUILD_ALWAYS ON
    USES_TERMINAL_BUILD OFF)
endif()
