# libFuzzer targets. tests/fuzz/CMakeLists.txt lists them with
#   game_fuzz_target(NAME SOURCES file.cpp... LIBS target... SEEDS dir... [ARGS -flag=value...])
# The same list is read twice:
#  - in the clang tree (build/fuzz, configured with GAME_FUZZ_BUILD=ON by the main build) it makes the
#    executable fuzz_NAME with AddressSanitizer, UBSan and libFuzzer's coverage;
#  - in the main tree it adds the ctest test fuzz.NAME, which runs fuzz_NAME for GAME_FUZZ_SECONDS on
#    its seeds and on tests/fuzz/regressions/NAME/ (inputs that once failed) and fails on any finding.
include_guard(GLOBAL)

set(GAME_FUZZ_SECONDS 30 CACHE STRING "Seconds each fuzz target runs in ctest")

function(game_fuzz_target name)
  cmake_parse_arguments(F "" "" "SOURCES;LIBS;SEEDS;ARGS" ${ARGN})
  if(GAME_FUZZ_BUILD)
    add_executable(fuzz_${name} ${F_SOURCES})
    target_link_libraries(fuzz_${name} PRIVATE ${F_LIBS})
    target_include_directories(fuzz_${name} PRIVATE ${CMAKE_SOURCE_DIR})
    target_compile_definitions(fuzz_${name} PRIVATE GAME_ASSETS_DIR="${GAME_ASSETS_DIR}")
    target_link_options(fuzz_${name} PRIVATE -fsanitize=fuzzer)
  elseif(GAME_FUZZ_ENABLED)
    add_test(NAME fuzz.${name}
             COMMAND bash ${CMAKE_SOURCE_DIR}/tests/fuzz/run_fuzz.sh ${GAME_FUZZ_BIN}/fuzz_${name} ${GAME_FUZZ_SECONDS}
                     ${CMAKE_BINARY_DIR}/fuzz-runs/${name} ${CMAKE_SOURCE_DIR}/tests/fuzz/regressions/${name} ${F_SEEDS})
    list(JOIN F_ARGS " " flags)
    set_tests_properties(fuzz.${name} PROPERTIES LABELS fuzz TIMEOUT 600 ENVIRONMENT "FUZZ_FLAGS=${flags}")
  endif()
endfunction()

# clang 14 cannot add libFuzzer's coverage to some coroutine bodies ("Cannot represent a difference
# across sections"), so sources with coroutines are built without coverage; they are still built with
# the sanitizers, and the readers the targets test hold no coroutines.
function(game_fuzz_directories dir out)
  set(all ${dir})
  get_property(subs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub ${subs})
    game_fuzz_directories(${sub} found)
    list(APPEND all ${found})
  endforeach()
  set(${out} ${all} PARENT_SCOPE)
endfunction()

function(game_fuzz_exclude_coroutines)
  game_fuzz_directories(${CMAKE_SOURCE_DIR} dirs)
  foreach(dir ${dirs})
    get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
    foreach(target ${targets})
      get_target_property(type ${target} TYPE)
      if(NOT type MATCHES "LIBRARY|EXECUTABLE" OR type STREQUAL "INTERFACE_LIBRARY")
        continue()
      endif()
      get_target_property(sources ${target} SOURCES)
      get_target_property(source_dir ${target} SOURCE_DIR)
      foreach(src ${sources})
        if(NOT IS_ABSOLUTE ${src})
          set(src ${source_dir}/${src})
        endif()
        if(src MATCHES "\\.cpp$" AND EXISTS ${src})
          file(STRINGS ${src} hits REGEX "co_await|co_return|co_yield")
          if(hits)
            set_source_files_properties(${src} TARGET_DIRECTORY ${target} PROPERTIES COMPILE_OPTIONS -fno-sanitize=fuzzer-no-link)
          endif()
        endif()
      endforeach()
    endforeach()
  endforeach()
endfunction()
