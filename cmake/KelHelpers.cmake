# Small helpers shared by the folders' CMakeLists.txt.

# Precompiled headers (KEL_PCH): the standard library's headers, glm's and,
# for the tests, GoogleTest's are most of a file's compile time, and CI
# compiles everything twice. Two headers, each made once with the flags of
# the targets that reuse it: kel_code_pch for the engine, the game and the
# benchmarks, kel_test_pch for the tests (kel_test's lighter flags). Only
# outside headers go in, so a file still includes the project headers it
# uses and a module still sees only its own. A build with KEL_PCH off (the
# fuzz build: the engine and the game) shows a file that forgot a standard
# header.
set(KEL_PCH_HEADERS <glm/glm.hpp>
  <algorithm> <chrono> <cmath> <cstdint> <filesystem> <functional> <map> <memory> <optional>
  <string> <string_view> <thread> <vector>)
function(kel_make_pch_targets)
  if(NOT KEL_PCH)
    return()
  endif()
  set(source ${CMAKE_BINARY_DIR}/kel_pch.cpp)
  file(WRITE ${source} "")
  add_library(kel_code_pch OBJECT ${source})
  target_precompile_headers(kel_code_pch PRIVATE ${KEL_PCH_HEADERS})
  if(KEL_TESTS AND NOT KEL_FUZZ)
    find_package(GTest REQUIRED)
    add_library(kel_test_pch OBJECT ${source})
    target_link_libraries(kel_test_pch PRIVATE GTest::gmock GTest::gtest)
    kel_test_flags(kel_test_pch)
    target_precompile_headers(kel_test_pch PRIVATE <gtest/gtest.h> <gmock/gmock.h> ${KEL_PCH_HEADERS})
  endif()
endfunction()

# kel_use_pch(target code|test): the target reuses that precompiled header.
function(kel_use_pch target kind)
  if(KEL_PCH)
    target_precompile_headers(${target} REUSE_FROM kel_${kind}_pch)
  endif()
endfunction()

# Test code needs line numbers, not speed: GoogleTest's templates at -O2 with
# full debug information are most of the build's time. The engine and game
# code the tests run keep the build's own flags.
function(kel_test_flags target)
  target_compile_options(${target} PRIVATE $<$<CONFIG:RelWithDebInfo>:-O1 -g1> $<$<CONFIG:Debug>:-g1>)
endfunction()

# Adds every immediate subfolder of DIR that has a CMakeLists.txt.
function(kel_add_subdirs dir)
  file(GLOB children RELATIVE ${CMAKE_SOURCE_DIR}/${dir} ${CMAKE_SOURCE_DIR}/${dir}/*)
  list(SORT children)
  foreach(child ${children})
    if(EXISTS ${CMAKE_SOURCE_DIR}/${dir}/${child}/CMakeLists.txt)
      add_subdirectory(${CMAKE_SOURCE_DIR}/${dir}/${child} ${CMAKE_BINARY_DIR}/${dir}/${child})
    endif()
  endforeach()
endfunction()

# kel_library(NAME name [DEPS libs...] [PRIVATE_DEPS libs...]): a static library
# of every .cpp in the current folder (and its subfolders, except those with a
# CMakeLists.txt of their own: they build their own target). DEPS are public
# (its headers include theirs), PRIVATE_DEPS only its .cpp files use.
function(kel_library)
  cmake_parse_arguments(K "" "NAME" "DEPS;PRIVATE_DEPS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  file(GLOB_RECURSE own_lists RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*/CMakeLists.txt)
  foreach(list_file ${own_lists})
    get_filename_component(own_dir ${list_file} DIRECTORY)
    list(FILTER srcs EXCLUDE REGEX "^${CMAKE_CURRENT_SOURCE_DIR}/${own_dir}/")
  endforeach()
  if(srcs)
    add_library(${K_NAME} STATIC ${srcs})
    target_link_libraries(${K_NAME} PUBLIC ${K_DEPS} PRIVATE ${K_PRIVATE_DEPS})
    kel_use_pch(${K_NAME} code)
    set(scope PUBLIC)
  else()
    # Headers only (so far): nothing to compile, the dependencies still carry over.
    add_library(${K_NAME} INTERFACE)
    target_link_libraries(${K_NAME} INTERFACE ${K_DEPS} ${K_PRIVATE_DEPS})
    set(scope INTERFACE)
  endif()
  # An engine module's headers are seen through a folder of its own that holds
  # only them (links into the source folder at its project path): whoever links
  # the module sees them, and nobody else does. A subfolder target's headers
  # are left out of its parent's folder, so the parent cannot include them.
  file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  if(rel MATCHES "^engine/")
    set(root ${CMAKE_BINARY_DIR}/include/${K_NAME})
    get_filename_component(parent ${root}/${rel} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    file(REMOVE_RECURSE ${root}/${rel})  # links left by an older tree
    kel_link_own_files(${CMAKE_CURRENT_SOURCE_DIR} ${root}/${rel} "${own_lists}")
    target_include_directories(${K_NAME} ${scope} ${root})
    set_property(GLOBAL APPEND PROPERTY KEL_MODULE_FOLDERS "${K_NAME}=${rel}")  # for the layering test
  endif()
endfunction()

# Links SOURCE's files and folders into DEST, leaving out the subfolders that
# build a target of their own (OWN_LISTS: their CMakeLists.txt, relative to
# SOURCE). A folder with none below it is one link to the whole folder.
function(kel_link_own_files source dest own_lists)
  if(NOT own_lists)
    file(CREATE_LINK ${source} ${dest} SYMBOLIC)
    return()
  endif()
  file(MAKE_DIRECTORY ${dest})
  # A file added here later shows up on the next build, as a .cpp does.
  file(GLOB entries CONFIGURE_DEPENDS LIST_DIRECTORIES true RELATIVE ${source} ${source}/*)
  foreach(entry ${entries})
    if(IS_DIRECTORY ${source}/${entry})
      if(EXISTS ${source}/${entry}/CMakeLists.txt)
        continue()  # a target of its own
      endif()
      set(below)
      foreach(list_file ${own_lists})
        if(list_file MATCHES "^${entry}/(.+)$")
          list(APPEND below ${CMAKE_MATCH_1})
        endif()
      endforeach()
      kel_link_own_files(${source}/${entry} ${dest}/${entry} "${below}")
    elseif(NOT entry STREQUAL "CMakeLists.txt")
      file(CREATE_LINK ${source}/${entry} ${dest}/${entry} SYMBOLIC)
    endif()
  endforeach()
endfunction()

# kel_test(NAME name [LABELS labels...] [LIBS libs...] [SOURCES files...]):
# a GoogleTest executable, its cases registered with CTest.
# Without SOURCES it takes every .cpp in the current folder.
# Label "unit" marks suites that also run under the sanitizer build.
function(kel_test)
  cmake_parse_arguments(K "" "NAME" "LABELS;LIBS;SOURCES" ${ARGN})
  if(NOT K_SOURCES)
    file(GLOB K_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  endif()
  add_executable(${K_NAME} ${K_SOURCES})
  find_package(GTest REQUIRED)
  target_link_libraries(${K_NAME} PRIVATE ${K_LIBS} GTest::gmock GTest::gtest_main)
  kel_test_flags(${K_NAME})
  kel_use_pch(${K_NAME} test)
  gtest_discover_tests(${K_NAME}
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
    PROPERTIES LABELS "${K_LABELS}"
    DISCOVERY_TIMEOUT 60)
endfunction()

# kel_test_runs_game(NAME name): the test starts the kelvorin executable
# (tests/support/GameCommand.h), through the emulator in a cross build.
function(kel_test_runs_game)
  cmake_parse_arguments(K "" "NAME" "" ${ARGN})
  target_compile_definitions(${K_NAME} PRIVATE KELVORIN_EXE="$<TARGET_FILE:kelvorin>"
    KELVORIN_EMULATOR="${CMAKE_CROSSCOMPILING_EMULATOR}")
  add_dependencies(${K_NAME} kelvorin)
endfunction()

# kel_test_again(NAME name PREFIX prefix ENVIRONMENT var=value [LABEL label] [FILTER gtest-filter]):
# the cases of an existing kel_test once more, named "<prefix>.<case>", with
# one environment variable set (e.g. OpenGL ES rather than desktop GL). One
# label and one variable: test discovery flattens lists in test properties.
function(kel_test_again)
  cmake_parse_arguments(K "" "NAME;PREFIX;FILTER;ENVIRONMENT;LABEL" "" ${ARGN})
  set(filter)
  if(K_FILTER)
    set(filter TEST_FILTER ${K_FILTER})
  endif()
  gtest_discover_tests(${K_NAME}
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
    TEST_PREFIX "${K_PREFIX}."
    ${filter}
    PROPERTIES LABELS "${K_LABEL}" ENVIRONMENT "${K_ENVIRONMENT}"
    DISCOVERY_TIMEOUT 60)
endfunction()

# kel_bench(NAME name [LIBS libs...] [SOURCES files...]): a Google Benchmark executable.
function(kel_bench)
  cmake_parse_arguments(K "" "NAME" "LIBS;SOURCES" ${ARGN})
  if(NOT K_SOURCES)
    file(GLOB K_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  endif()
  find_package(benchmark REQUIRED)
  add_executable(${K_NAME} ${K_SOURCES})
  target_link_libraries(${K_NAME} PRIVATE ${K_LIBS} benchmark::benchmark_main)
  kel_use_pch(${K_NAME} code)
endfunction()

# kel_fuzz(NAME name SOURCES files... [LIBS libs...]): a libFuzzer target.
function(kel_fuzz)
  cmake_parse_arguments(K "" "NAME" "LIBS;SOURCES" ${ARGN})
  add_executable(${K_NAME} ${K_SOURCES})
  target_link_libraries(${K_NAME} PRIVATE ${K_LIBS})
  target_link_options(${K_NAME} PRIVATE -fsanitize=fuzzer)
  # scripts/test runs every executable in this folder for a short while.
  set_target_properties(${K_NAME} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzzers)
  set_property(GLOBAL APPEND PROPERTY KEL_FUZZ_TARGETS ${K_NAME})
endfunction()
