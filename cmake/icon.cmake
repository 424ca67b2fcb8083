# The program icon, "zelvano.ico", rendered from web/logo.svg in several sizes:
# the Windows resource of Tindaro.exe, and the embedded copy that the
# installer writes out as "logo.ico".
set(TINDARO_ICON ${CMAKE_BINARY_DIR}/zelvano.ico)
set(TINDARO_ICON_CPP ${CMAKE_BINARY_DIR}/embedded_icon.cpp)
find_program(NODE node REQUIRED)
add_custom_command(
  OUTPUT ${TINDARO_ICON}
  COMMAND ${NODE} ${CMAKE_SOURCE_DIR}/web/scripts/logo-ico.mjs ${TINDARO_ICON}
  DEPENDS ${CMAKE_SOURCE_DIR}/web/logo.svg ${CMAKE_SOURCE_DIR}/web/scripts/logo-ico.mjs
  WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}/web
  COMMENT "Rendering the program icon"
  VERBATIM)
add_custom_command(
  OUTPUT ${TINDARO_ICON_CPP}
  COMMAND ${CMAKE_COMMAND} "-DOUT=${TINDARO_ICON_CPP}" "-DFILE=${TINDARO_ICON}"
          "-DHEADER=install/program_icon.h" "-DFUNCTION=programIcon"
          -P ${CMAKE_SOURCE_DIR}/cmake/embed_file.cmake
  DEPENDS ${TINDARO_ICON} ${CMAKE_SOURCE_DIR}/cmake/embed_file.cmake
  COMMENT "Embedding the program icon"
  VERBATIM)
