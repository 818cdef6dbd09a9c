# The interface texts the content ships, compiled into the program: the
# lookups fall back on their English when a table of the data root is
# damaged. The sources are read when the build is configured and again
# whenever one of them changes.
set(tova_shipped_ui_sources UIText.res BuildPanels.res CameraPanels.res live.res Credits.res)
set(tova_shipped_ui_text "")
foreach(source ${tova_shipped_ui_sources})
  set(path ${CMAKE_SOURCE_DIR}/content/GameData/${source})
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${path})
  file(READ ${path} text)
  string(APPEND tova_shipped_ui_text "R\"tovashipped(${text})tovashipped\",\n")
endforeach()
set(tova_shipped_ui_file ${CMAKE_BINARY_DIR}/generated/gamedata/ShippedUIText.inc)
file(CONFIGURE OUTPUT ${tova_shipped_ui_file} CONTENT "${tova_shipped_ui_text}" @ONLY)
target_include_directories(${TOVA_MODULE_TARGET} PRIVATE ${CMAKE_BINARY_DIR}/generated)
