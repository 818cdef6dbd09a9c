# Compiles every picture artgen drew for a place of the content folder
# (FOLDER, laid out like content/) into ROOT with CONTENTC, named relative to
# FOLDER as the checked-in pictures are to content/.
file(GLOB_RECURSE pictures RELATIVE ${FOLDER} ${FOLDER}/*.png)
if(NOT pictures)
  message(FATAL_ERROR "no pictures in ${FOLDER}")
endif()
execute_process(COMMAND ${CONTENTC} --out ${ROOT} ${pictures} WORKING_DIRECTORY ${FOLDER} RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "compiling the pictures of ${FOLDER} failed")
endif()
