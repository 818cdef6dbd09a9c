# The guard around a test run: every game test plays a data root of its own,
# so the build's starter data root must come out of the run as it went in.
#   cmake -DMODE=record -DROOT=<data root> -DSTAMP=<file> -P DataRootStamp.cmake
#   cmake -DMODE=check  -DROOT=<data root> -DSTAMP=<file> -P DataRootStamp.cmake
# record writes one line per folder and file (its path, and for a file its
# size and digest); check fails naming every entry added, removed or changed.
cmake_minimum_required(VERSION 3.20)

if(NOT IS_DIRECTORY "${ROOT}")
  message(FATAL_ERROR "no data root at ${ROOT}")
endif()

file(GLOB_RECURSE entries LIST_DIRECTORIES true RELATIVE "${ROOT}" "${ROOT}/*")
list(SORT entries)
set(lines "")
foreach(entry IN LISTS entries)
  if(IS_SYMLINK "${ROOT}/${entry}")
    file(READ_SYMLINK "${ROOT}/${entry}" target)
    string(APPEND lines "link ${entry} -> ${target}\n")
  elseif(IS_DIRECTORY "${ROOT}/${entry}")
    string(APPEND lines "folder ${entry}\n")
  else()
    file(SIZE "${ROOT}/${entry}" size)
    file(SHA256 "${ROOT}/${entry}" digest)
    string(APPEND lines "file ${entry} ${size} ${digest}\n")
  endif()
endforeach()

if(MODE STREQUAL "record")
  file(WRITE "${STAMP}" "${lines}")
  list(LENGTH entries count)
  message(STATUS "recorded ${count} entries of ${ROOT}")
elseif(MODE STREQUAL "check")
  if(NOT EXISTS "${STAMP}")
    message(FATAL_ERROR "no stamp at ${STAMP}: the recording step did not run")
  endif()
  file(READ "${STAMP}" before)
  if(before STREQUAL lines)
    message(STATUS "the data root ${ROOT} is as it was")
    return()
  endif()
  string(REPLACE "\n" ";" before_list "${before}")
  string(REPLACE "\n" ";" after_list "${lines}")
  set(gone ${before_list})
  list(REMOVE_ITEM gone ${after_list})
  set(came ${after_list})
  list(REMOVE_ITEM came ${before_list})
  list(JOIN gone "\n  " gone_text)
  list(JOIN came "\n  " came_text)
  message(FATAL_ERROR "a test changed the shared data root ${ROOT}; a game test must play a root of its "
                      "own (tests/support/CopyDataRoot.h, MakeOwnDataRoot)\nbefore:\n  ${gone_text}\n"
                      "after:\n  ${came_text}")
else()
  message(FATAL_ERROR "MODE must be record or check, not '${MODE}'")
endif()
