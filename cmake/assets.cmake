# Builds the interface's files into the program: assets/ plus the two client libraries that
# scripts/setup installs from the npm registry. The work happens at build time in
# embed_assets.cmake, so editing any of these files rebuilds the table of embedded files.
set(QUELVO_NODE_MODULES ${CMAKE_CURRENT_SOURCE_DIR}/node_modules)
set(QUELVO_HTMX_FILE ${QUELVO_NODE_MODULES}/htmx.org/dist/htmx.esm.js)
set(QUELVO_IDIOMORPH_FILE ${QUELVO_NODE_MODULES}/idiomorph/dist/idiomorph-ext.esm.js)
foreach(library IN ITEMS ${QUELVO_HTMX_FILE} ${QUELVO_IDIOMORPH_FILE})
  if(NOT EXISTS ${library})
    message(FATAL_ERROR "Falta ${library}: ejecute scripts/setup para instalar los paquetes npm.")
  endif()
endforeach()

file(GLOB QUELVO_ASSET_INPUTS CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/assets/*)
set(QUELVO_EMBEDDED_CPP ${CMAKE_CURRENT_BINARY_DIR}/generated/embedded_files_data.cpp)
add_custom_command(
  OUTPUT ${QUELVO_EMBEDDED_CPP}
  COMMAND ${CMAKE_COMMAND}
    -DASSETS_DIR=${CMAKE_CURRENT_SOURCE_DIR}/assets
    -DHTMX_FILE=${QUELVO_HTMX_FILE}
    -DIDIOMORPH_FILE=${QUELVO_IDIOMORPH_FILE}
    -DWORK_DIR=${CMAKE_CURRENT_BINARY_DIR}/embedded
    -DOUTPUT=${QUELVO_EMBEDDED_CPP}
    -P ${CMAKE_CURRENT_LIST_DIR}/embed_assets.cmake
  DEPENDS ${QUELVO_ASSET_INPUTS} ${QUELVO_HTMX_FILE} ${QUELVO_IDIOMORPH_FILE}
    ${CMAKE_CURRENT_LIST_DIR}/embed_assets.cmake
  COMMENT "Embedding the interface files"
  VERBATIM)
set(QUELVO_ASSET_SOURCES ${QUELVO_EMBEDDED_CPP})
