# Draws each starter lot's pictures (the neighbourhood's thumbnails of the
# house without and with its roof, and the values that place them) with the
# game's own renderer, as a save draws them, over the pictures the lot's
# source gave it: the first start shows what every later save shows. Every
# lot whose source names its pictures (SOURCE/House*.bitmaps) is drawn from
# ROOT by LOTVIEW, but for the plots the neighbourhood shows a sign for (the
# board of a plot for sale, the kept plot's): no save draws those.
file(GLOB pictured ${SOURCE}/House*.bitmaps)
foreach(bitmaps ${pictured})
  get_filename_component(name ${bitmaps} NAME_WE)
  file(READ ${bitmaps} source)
  if(source MATCHES "(forsale|keptplot)_thumb")
    continue()
  endif()
  string(REGEX REPLACE "^House0*" "" lot ${name})
  if(lot STREQUAL "")
    set(lot 0)
  endif()
  set(house ${ROOT}/UserData/Houses/${name}.iff)
  if(NOT EXISTS ${house})
    continue()
  endif()
  set(drawn ${ROOT}/UserData/Houses/${name}.drawn)
  execute_process(COMMAND ${LOTVIEW} --data ${ROOT}/ --lot ${lot} --thumbs ${drawn} RESULT_VARIABLE code
                  OUTPUT_QUIET ERROR_VARIABLE err)
  if(NOT code EQUAL 0)
    file(REMOVE ${drawn})
    message(FATAL_ERROR "lot ${lot}: its pictures were not drawn (${code}): ${err}")
  endif()
  file(RENAME ${drawn} ${house})
endforeach()
