# Compiles every cursor description artgen drew into FOLDER (CONTENTC, ROOT).
file(GLOB cursors ${FOLDER}/*.cursor)
if(NOT cursors)
  message(FATAL_ERROR "no cursor descriptions in ${FOLDER}")
endif()
execute_process(COMMAND ${CONTENTC} --out ${ROOT} ${cursors} RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "compiling the cursors failed")
endif()
