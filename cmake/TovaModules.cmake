# One static library per source folder: tova_<folder> (file lib<folder>.a),
# also reachable as tova::<folder>. Sources are every .cpp under the folder
# except program entries (main.cpp, *_main.cpp), which the folder's own
# CMakeLists.txt turns into programs. A folder may add settings of its own
# (extra system libraries, generated sources) in <folder>/module.cmake, which
# sees the target name in TOVA_MODULE_TARGET.

add_library(tova_all INTERFACE)

# Shared folder libraries: each program then links in a fraction of a second
# instead of copying every library it uses into itself (the builds make some
# eighty programs). A library that another program loads as a plug-in keeps
# its own static copy of what it uses (tova_module_copy).
option(TOVA_SHARED_MODULES "Build the folder libraries as shared libraries" ON)

# Unity builds: a library's or test program's .cpp files are compiled a batch
# at a time, each batch one generated file that includes them, so that the
# headers they share are parsed once per batch instead of once per file. The
# generated files name the sources relative to the checkout, so a clone in
# another folder reuses the compiler cache's objects. Every file-local name
# (static functions, anonymous-namespace types and constants) must therefore
# be unique within its library or test program. -DTOVA_UNITY=OFF compiles
# every file alone, as an editor's tooling expects.
option(TOVA_UNITY "Compile sources in batches (unity build)" ON)
# 32 rather than 16 files a batch: a build from nothing takes about 5% less
# processor time; an edit recompiles its whole batch.
set(TOVA_UNITY_BATCH 32 CACHE STRING "Source files per unity batch")
include(${CMAKE_CURRENT_LIST_DIR}/TovaUnityAlone.cmake)

function(tova_unity target)
  if(NOT TOVA_UNITY)
    return()
  endif()
  get_target_property(sources ${target} SOURCES)
  get_target_property(source_dir ${target} SOURCE_DIR)
  set(kept)
  set(batched)
  string(LENGTH "${CMAKE_SOURCE_DIR}/" root_length)
  foreach(source ${sources})
    # A program's sources may be named relative to its own folder.
    if(NOT IS_ABSOLUTE "${source}")
      set(source "${source_dir}/${source}")
    endif()
    string(FIND "${source}" "${CMAKE_SOURCE_DIR}/" at)
    string(FIND "${source}" "${CMAKE_BINARY_DIR}/" generated_at)
    if(at EQUAL 0 AND NOT generated_at EQUAL 0 AND source MATCHES "\\.cpp$")
      string(SUBSTRING "${source}" ${root_length} -1 relative)
    else()
      set(relative "")
    endif()
    if(relative AND NOT relative IN_LIST TOVA_UNITY_ALONE)
      list(APPEND batched ${relative})
    else()
      list(APPEND kept ${source})
    endif()
  endforeach()
  list(LENGTH batched count)
  if(count LESS 2)
    return()
  endif()
  list(SORT batched)
  set(index 0)
  set(batch)
  set(generated)
  foreach(relative ${batched} "")
    if(relative)
      list(APPEND batch ${relative})
      list(LENGTH batch size)
    endif()
    if(batch AND (NOT relative OR size EQUAL TOVA_UNITY_BATCH))
      set(includes "")
      foreach(file ${batch})
        string(APPEND includes "#include \"${file}\"\n")
      endforeach()
      set(file ${CMAKE_BINARY_DIR}/unity/${target}_${index}.cpp)
      file(CONFIGURE OUTPUT ${file} CONTENT "\
// Generated unity batch of ${target}: the files below compile as one unit.
// An error such as \"redefinition of\" between two of them means two
// file-local names clash: rename one of them (or build with -DTOVA_UNITY=OFF).
${includes}")
      list(APPEND generated ${file})
      math(EXPR index "${index} + 1")
      set(batch)
    endif()
  endforeach()
  # GCC takes an included .cpp for a header and warns about each fixture in an
  # anonymous namespace; in a batch that is expected.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    set_source_files_properties(${generated} PROPERTIES COMPILE_OPTIONS -Wno-subobject-linkage)
  endif()
  set_property(TARGET ${target} PROPERTY SOURCES ${kept} ${generated})
endfunction()

function(tova_module dir)
  set(target tova_${dir})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
       ${CMAKE_SOURCE_DIR}/${dir}/*.cpp ${CMAKE_SOURCE_DIR}/${dir}/*.c)
  list(FILTER sources EXCLUDE REGEX "/(main|[A-Za-z0-9_]+_main)\\.cpp$")
  set(deps)
  foreach(d ${ARGN})
    list(APPEND deps tova_${d})
  endforeach()
  if(sources)
    if(TOVA_SHARED_MODULES)
      add_library(${target} SHARED ${sources})
      # libvekpatch.so is the update library's own name.
      set_target_properties(${target} PROPERTIES OUTPUT_NAME tova_${dir})
      # Calls within a library go straight to its own functions, not through
      # the procedure linkage table: nothing here replaces a library's
      # function from outside, and the hot paths (route planning, the
      # software 3D device) call many small ones.
      target_link_options(${target} PRIVATE -Wl,-Bsymbolic-functions)
      target_compile_options(${target} PRIVATE -fno-semantic-interposition)
    else()
      add_library(${target} STATIC ${sources})
      set_target_properties(${target} PROPERTIES OUTPUT_NAME ${dir})
    endif()
    target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR})
    target_link_libraries(${target} PUBLIC ${deps} Threads::Threads)
  else()
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${CMAKE_SOURCE_DIR})
    target_link_libraries(${target} INTERFACE ${deps} Threads::Threads)
  endif()
  add_library(tova::${dir} ALIAS ${target})
  target_link_libraries(tova_all INTERFACE ${target})
  if(EXISTS ${CMAKE_SOURCE_DIR}/${dir}/module.cmake)
    set(TOVA_MODULE_TARGET ${target})
    include(${CMAKE_SOURCE_DIR}/${dir}/module.cmake)
  endif()
  if(sources)
    tova_unity(${target})
  endif()
endfunction()

# The one object that knows this build's folders (see tests/support/BuildFolders.h).
function(tova_test_folders_library)
  set(generated ${CMAKE_BINARY_DIR}/tests/BuildFolders.cpp)
  file(CONFIGURE OUTPUT ${generated} CONTENT [[
#include "support/BuildFolders.h"

const char* tova_test::SourceDir() { return "@CMAKE_SOURCE_DIR@"; }
const char* tova_test::BinDir() { return "@CMAKE_RUNTIME_OUTPUT_DIRECTORY@"; }
]] @ONLY)
  add_library(tova_test_folders OBJECT ${generated})
  target_include_directories(tova_test_folders PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  # The test programs' main (tests/support/TestMain.cpp).
  add_library(tova_test_main OBJECT ${CMAKE_SOURCE_DIR}/tests/support/TestMain.cpp)
  target_include_directories(tova_test_main PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  target_link_libraries(tova_test_main PRIVATE GTest::gtest)
  # The headers every test batch parses (GoogleTest, GoogleMock and the
  # standard library: some 5 s of processor time a batch under the
  # sanitizers), parsed once for all test programs. The donor is an object
  # library compiled exactly as a test program's sources are (a precompiled
  # header is only taken with the same settings); it has nothing else to build.
  if(TOVA_TEST_PCH)
    add_library(tova_test_pch OBJECT ${CMAKE_SOURCE_DIR}/tests/support/PrecompiledTestHeaders.cpp)
    tova_test_compile_settings(tova_test_pch)
    target_link_libraries(tova_test_pch PRIVATE tova_all GTest::gtest GTest::gmock)
    # An executable's position-independent setting, not a library's.
    set_target_properties(tova_test_pch PROPERTIES POSITION_INDEPENDENT_CODE OFF)
    target_compile_options(tova_test_pch PRIVATE -fPIE)
    target_precompile_headers(tova_test_pch PRIVATE
      <gtest/gtest.h> <gmock/gmock.h>
      <algorithm> <array> <cmath> <cstdint> <cstdlib> <cstring> <filesystem> <fstream> <functional>
      <map> <memory> <set> <sstream> <string> <utility> <vector>)
  endif()
endfunction()

# How a test program's own sources are compiled (also the precompiled
# headers' donor above, which must match it).
function(tova_test_compile_settings target)
  target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/tests)
  # TOVA_SOURCE_DIR and TOVA_BIN_DIR, without putting this checkout's paths on
  # every test object's command line (which would keep the compiler cache from
  # sharing the objects with other checkouts).
  target_compile_options(${target} PRIVATE -include ${CMAKE_SOURCE_DIR}/tests/support/BuildFolders.h)
  # The tests' own code is compiled without optimisation in every build: the
  # assertion macros expand to much code that the optimiser spends most of the
  # compile time on, while the time the tests take is spent in the (optimised)
  # libraries. The sanitizers check it all the same. Nor does it need the fuzz
  # targets' coverage instrumentation or line tables (an assertion names its
  # own file and line): together a third of its compile time.
  target_compile_options(${target} PRIVATE -O0)
  if(TOVA_FUZZ)
    target_compile_options(${target} PRIVATE -fno-sanitize=fuzzer-no-link)
  endif()
  if(TOVA_SANITIZE OR TOVA_FUZZ)
    target_compile_options(${target} PRIVATE -g0)
  endif()
endfunction()

# A test program for one tests/<dir> folder: every .cpp in it, linked with
# GoogleTest and the whole project, its tests labelled <dir>.
function(tova_test_folder dir)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
       ${CMAKE_SOURCE_DIR}/tests/${dir}/*.cpp)
  if(NOT sources)
    return()
  endif()
  set(target test_${dir})
  add_executable(${target} ${sources})
  target_link_libraries(${target} PRIVATE tova_all tova_test_folders tova_test_main
                        GTest::gtest GTest::gmock)
  tova_test_compile_settings(${target})
  if(TOVA_TEST_PCH)
    target_precompile_headers(${target} REUSE_FROM tova_test_pch)
  endif()
  tova_unity(${target})
  tova_link_after(${target} tova_programs)
  # A few processes per program, each running its share of the tests, rather
  # than one process per test: starting a sanitizer-built program costs more
  # than most tests do. GoogleTest deals the tests out round-robin, so slow
  # ones spread over the shards. One test alone: bin/test_<dir> --gtest_filter=...
  # A program may ask for more shards (TOVA_TEST_SHARDS_<dir>) and name
  # GoogleTest filters whose tests each take minutes (TOVA_TEST_ALONE_<dir>):
  # each such filter runs as an entry of its own, and the shards leave its
  # tests out. A filter that no longer matches a test only
  # costs an empty run; the tests it meant stay in the shards. A program
  # whose suites compile their fixtures once each (TOVA_TEST_SUITE_SHARDS_<dir>)
  # deals whole suites to its shards instead (tests/support/SuiteShards.h).
  # CTest starts the costliest entries first, so that no long one is left
  # running alone at the end while the other processors idle: a lone test
  # counts as a minute, a share of a program as the seconds a share of it
  # takes under the sanitizers on two cores (TOVA_TEST_SHARD_COST_<dir>, from
  # the run's slowest-tests list; 0 when not given). CTest keeps the times of
  # a build's last run and prefers them once it has them.
  set(shard_cost 0)
  if(DEFINED TOVA_TEST_SHARD_COST_${dir})
    set(shard_cost ${TOVA_TEST_SHARD_COST_${dir}})
  endif()
  # TOVA_DEVELOPER=1: the game's console takes every command, not only
  # the player's listed ones; the tests drive the game through them. Under
  # the sanitizers the leak check passes over what the system's own
  # libraries keep (cmake/lsan.supp), never over ours.
  set(env "SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy;TOVA_DEVELOPER=1")
  if(TOVA_SANITIZE)
    list(APPEND env "LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/cmake/lsan.supp:print_suppressions=0")
  endif()
  # Each entry's tests' own times, one file an entry (scripts/test.sh lists
  # the slowest of a run from them).
  set(times ${CMAKE_BINARY_DIR}/test-times)
  set(shards ${TOVA_TEST_SHARDS})
  if(DEFINED TOVA_TEST_SHARDS_${dir})
    set(shards ${TOVA_TEST_SHARDS_${dir}})
  endif()
  set(alone ${TOVA_TEST_ALONE_${dir}})
  foreach(filter ${alone})
    string(REPLACE ".*" "" name "${filter}")
    string(REGEX REPLACE "[^A-Za-z0-9_.]+" "_" name "${name}")
    string(REGEX REPLACE "^_+" "" name "${name}")
    add_test(NAME ${target}/${name} COMMAND ${target} --gtest_brief=1 --gtest_filter=${filter})
    # Such a test plays days of game time. Its bound is everyone's.
    set_tests_properties(${target}/${name} PROPERTIES LABELS ${dir} COST 60
      ENVIRONMENT "${env};GTEST_OUTPUT=xml:${times}/${target}_${name}.xml")
  endforeach()
  # Under the sanitizers a play's window twins (offscreen and under Xvfb) are
  # left to the release build: the headless twin plays the same game code
  # with the same checks at half the cost, and the window's own layer keeps
  # the window-only tests there. A program names its twins that the
  # parameter names do not tell in TOVA_TEST_WINDOW_TWINS_<dir>.
  set(left_out ${alone})
  if(TOVA_SANITIZE)
    list(APPEND left_out "*/Window" "*/InARealWindow" ${TOVA_TEST_WINDOW_TWINS_${dir}})
  endif()
  set(rest_filter)
  if(left_out)
    list(JOIN left_out ":" excluded)
    set(rest_filter --gtest_filter=-${excluded})
  endif()
  set(shard_vars GTEST_TOTAL_SHARDS GTEST_SHARD_INDEX)
  if(TOVA_TEST_SUITE_SHARDS_${dir})
    set(shard_vars TOVA_SUITE_SHARDS TOVA_SUITE_SHARD_INDEX)
  endif()
  list(GET shard_vars 0 total_var)
  list(GET shard_vars 1 index_var)
  foreach(shard RANGE 1 ${shards})
    math(EXPR index "${shard} - 1")
    add_test(NAME ${target}/${shard} COMMAND ${target} --gtest_brief=1 ${rest_filter})
    set_tests_properties(${target}/${shard} PROPERTIES LABELS ${dir} COST ${shard_cost}
      ENVIRONMENT "${env};${total_var}=${shards};${index_var}=${index};GTEST_OUTPUT=xml:${times}/${target}_${shard}.xml")
  endforeach()
endfunction()

# A static library of the folder library tova_<dir>'s objects and, in turn, of
# the folder libraries it links: for a plug-in that must carry its own copy
# (its own state) rather than share the loading program's. Sets <out_var> to
# the target to link.
function(tova_module_copy dir out_var)
  set(target tova_${dir})
  if(NOT TOVA_SHARED_MODULES)
    set(${out_var} ${target} PARENT_SCOPE)
    return()
  endif()
  set(copy ${target}_copy)
  if(NOT TARGET ${copy})
    add_library(${copy} STATIC $<TARGET_OBJECTS:${target}>)
    set_target_properties(${copy} PROPERTIES OUTPUT_NAME tova_${dir}_copy)
    target_include_directories(${copy} PUBLIC ${CMAKE_SOURCE_DIR})
    get_target_property(links ${target} LINK_LIBRARIES)
    set(copied)
    foreach(item ${links})
      if(item MATCHES "^tova_(.+)$" AND TARGET ${item})
        tova_module_copy(${CMAKE_MATCH_1} item)
      endif()
      list(APPEND copied ${item})
    endforeach()
    target_link_libraries(${copy} PUBLIC ${copied})
  endif()
  set(${out_var} ${copy} PARENT_SCOPE)
endfunction()

# Every target that the CMakeLists.txt of a folder and its subfolders make.
function(tova_targets_under dir out_var)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(s ${subdirs})
    tova_targets_under(${s} more)
    list(APPEND targets ${more})
  endforeach()
  set(${out_var} ${targets} PARENT_SCOPE)
endfunction()

# The programs (executables and shared libraries) under a folder, in unity
# batches like the libraries.
function(tova_unity_programs dir)
  tova_targets_under(${dir} targets)
  foreach(t ${targets})
    get_target_property(type ${t} TYPE)
    if(type MATCHES "^(EXECUTABLE|SHARED_LIBRARY|MODULE_LIBRARY)$")
      tova_unity(${t})
    endif()
  endforeach()
endfunction()

# Programs that tests run (vornel and the like) add themselves here, so that a
# test program is always built after them.
add_custom_target(tova_programs)

# tova_link_after(<target> <dependencies>...): the target is linked only once
# the dependencies (targets: the data root, programs it runs, a plug-in it
# loads) are built, while its sources compile alongside them. A plain target
# dependency would hold every compile of the target until then too: the test
# programs would wait for the whole content build, with one processor idle.
# Each dependency's stamp is touched once, after it was first built; it only
# orders the links and never makes them again.
function(tova_link_after target)
  foreach(dep ${ARGN})
    set(ready tova_link_after_${dep})
    set(stamp ${CMAKE_BINARY_DIR}/link-after/${dep}.stamp)
    if(NOT TARGET ${ready})
      add_custom_command(OUTPUT ${stamp} COMMAND ${CMAKE_COMMAND} -E touch ${stamp} VERBATIM)
      add_custom_target(${ready} DEPENDS ${stamp})
      add_dependencies(${ready} ${dep})
    endif()
    set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${stamp})
  endforeach()
endfunction()

# The clang sanitizer runtimes are linked into programs only, so a shared
# library of that build leaves their symbols to the program that loads it.
function(tova_allow_runtime_symbols_in_shared_libraries dir)
  tova_targets_under(${dir} targets)
  foreach(t ${targets})
    get_target_property(type ${t} TYPE)
    if(type STREQUAL "SHARED_LIBRARY" OR type STREQUAL "MODULE_LIBRARY")
      target_link_options(${t} PRIVATE -Wl,-z,undefs)
    endif()
  endforeach()
endfunction()

# Every program of a sanitized build starts with the project's sanitizer
# options (cmake/SanitizerDefaults.cpp): a program's own definition is the
# only one the sanitizer runtime linked into it sees.
function(tova_sanitizer_defaults dir)
  add_library(tova_sanitizer_defaults OBJECT ${CMAKE_SOURCE_DIR}/cmake/SanitizerDefaults.cpp)
  target_compile_definitions(tova_sanitizer_defaults PRIVATE
                             TOVA_LSAN_SUPPRESSIONS="${CMAKE_SOURCE_DIR}/cmake/lsan.supp")
  tova_targets_under(${dir} targets)
  foreach(t ${targets})
    get_target_property(type ${t} TYPE)
    if(type STREQUAL "EXECUTABLE")
      target_sources(${t} PRIVATE $<TARGET_OBJECTS:tova_sanitizer_defaults>)
    endif()
  endforeach()
endfunction()

# The fuzzers' coverage instrumentation only in code a fuzz target can reach:
# the targets its programs (fuzz_*) link, directly or through the libraries
# they link. The rest (the programs' own sources, the libraries only tools
# and tests link) is compiled without it, still checked by the sanitizers; it
# was an eighth of their compile time and slowed the content build's tools.
function(tova_fuzz_coverage_where_fuzzed dir)
  tova_targets_under(${dir} targets)
  set(reached)
  set(pending)
  foreach(t ${targets})
    if(t MATCHES "^fuzz_")
      list(APPEND pending ${t})
    endif()
  endforeach()
  while(pending)
    list(POP_FRONT pending t)
    if(t IN_LIST reached OR NOT TARGET ${t})
      continue()
    endif()
    get_target_property(imported ${t} IMPORTED)
    if(imported)
      continue()
    endif()
    list(APPEND reached ${t})
    get_target_property(type ${t} TYPE)
    set(links)
    if(NOT type STREQUAL "INTERFACE_LIBRARY")
      get_target_property(links ${t} LINK_LIBRARIES)
    endif()
    get_target_property(interface_links ${t} INTERFACE_LINK_LIBRARIES)
    foreach(l ${links} ${interface_links})
      if(TARGET ${l})
        get_target_property(aliased ${l} ALIASED_TARGET)
        if(aliased)
          set(l ${aliased})
        endif()
        list(APPEND pending ${l})
      endif()
    endforeach()
  endwhile()
  foreach(t ${targets})
    get_target_property(type ${t} TYPE)
    if(type MATCHES "^(EXECUTABLE|SHARED_LIBRARY|MODULE_LIBRARY|STATIC_LIBRARY|OBJECT_LIBRARY)$"
       AND NOT t IN_LIST reached)
      target_compile_options(${t} PRIVATE -fno-sanitize=fuzzer-no-link)
    endif()
  endforeach()
endfunction()
