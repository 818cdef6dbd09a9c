# Keeps a record of the files one step of the content build writes into its
# folder, so that an output whose source is gone leaves with it: a build
# folder reused from an older checkout would otherwise keep offering it.
#   cmake -DMODE=begin -DNAME=<step> -DRECORDS=<dir> -P ContentOutputs.cmake
#   cmake -DMODE=end -DNAME=<step> -DRECORDS=<dir> -DROOT=<folder>
#         [-DFOLDERS=<a;b>] [-DWHOLE=ON] -P ContentOutputs.cmake
# begin marks the step's start; end lists the files under ROOT (or under its
# FOLDERS) written since, as RECORDS/<NAME>.outputs. A file the last record
# lists that this run did not write is removed, but only while it is still
# as the step left it (not written since the record was), no other step's
# record lists it, and it lies inside ROOT. Without a record yet, WHOLE=ON
# says every file under ROOT is the build's, except in the folders the game
# writes into (UserData, GameData): there nothing is removed until a record
# names it.
cmake_minimum_required(VERSION 3.20)

foreach(var MODE NAME RECORDS)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "ContentOutputs: ${var} is not given")
  endif()
endforeach()
# Relative paths are taken from the working folder; if() needs whole ones.
get_filename_component(RECORDS "${RECORDS}" ABSOLUTE)
if(DEFINED ROOT)
  get_filename_component(ROOT "${ROOT}" ABSOLUTE)
endif()
set(begin "${RECORDS}/${NAME}.begin")
set(record "${RECORDS}/${NAME}.outputs")

if(MODE STREQUAL "begin")
  file(MAKE_DIRECTORY "${RECORDS}")
  file(TOUCH "${begin}")
  return()
elseif(NOT MODE STREQUAL "end")
  message(FATAL_ERROR "ContentOutputs: MODE is begin or end, not ${MODE}")
endif()
if(NOT IS_DIRECTORY "${ROOT}" OR NOT EXISTS "${begin}")
  message(FATAL_ERROR "ContentOutputs: no folder ${ROOT} or no begin mark ${begin}")
endif()
if(NOT FOLDERS)
  set(FOLDERS ".")
endif()

# Every plain file under the step's folders, and which of them it wrote.
set(present "")
foreach(folder IN LISTS FOLDERS)
  if(folder STREQUAL ".")
    file(GLOB_RECURSE found LIST_DIRECTORIES false RELATIVE "${ROOT}" "${ROOT}/*")
  else()
    file(GLOB_RECURSE found LIST_DIRECTORIES false RELATIVE "${ROOT}" "${ROOT}/${folder}/*")
  endif()
  list(APPEND present ${found})
endforeach()
set(written "")
foreach(path IN LISTS present)
  if(NOT IS_SYMLINK "${ROOT}/${path}" AND "${ROOT}/${path}" IS_NEWER_THAN "${begin}")
    list(APPEND written "${path}")
  endif()
endforeach()
list(SORT written)

# What other steps wrote into the same folder is theirs.
file(GLOB other_records "${RECORDS}/*.outputs")
list(REMOVE_ITEM other_records "${record}")
set(others "")
foreach(other IN LISTS other_records)
  file(STRINGS "${other}" lines)
  list(APPEND others ${lines})
endforeach()

if(EXISTS "${record}")
  file(STRINGS "${record}" candidates)
  set(unchanged_since "${record}")
elseif(WHOLE)
  set(candidates ${present})
  list(FILTER candidates EXCLUDE REGEX "^(UserData|GameData)/")
  set(unchanged_since "${begin}")
else()
  set(candidates "")
endif()
list(REMOVE_ITEM candidates ${written} ${others} "")

set(removed 0)
foreach(path IN LISTS candidates)
  set(file "${ROOT}/${path}")
  # Only a plain file inside the folder, never a link or a folder.
  if(path MATCHES "^/|(^|/)\\.\\.(/|$)" OR IS_SYMLINK "${file}" OR IS_DIRECTORY "${file}" OR NOT EXISTS "${file}")
    continue()
  endif()
  # A file written since the step last ran is someone else's now.
  if("${file}" IS_NEWER_THAN "${unchanged_since}")
    continue()
  endif()
  file(REMOVE "${file}")
  math(EXPR removed "${removed} + 1")
endforeach()
if(removed GREATER 0)
  message(STATUS "${NAME}: removed ${removed} outputs no longer made")
endif()

# Written whole, then renamed over the old record.
list(JOIN written "\n" text)
file(WRITE "${record}.new" "${text}\n")
file(RENAME "${record}.new" "${record}")
