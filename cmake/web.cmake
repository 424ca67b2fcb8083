# Builds the browser application with Vite and embeds the served files into a
# generated C++ table, so the executable carries the whole site.
set(WEB_DIR ${CMAKE_SOURCE_DIR}/web)
set(WEB_DIST ${CMAKE_BINARY_DIR}/webdist)
file(GLOB_RECURSE WEB_SOURCES CONFIGURE_DEPENDS
  ${WEB_DIR}/src/*.ts ${WEB_DIR}/src/*.tsx ${WEB_DIR}/src/*.css)
set(WEB_CONFIG ${WEB_DIR}/package.json ${WEB_DIR}/vite.config.ts ${WEB_DIR}/tsconfig.json
  ${WEB_DIR}/scripts/build.mjs ${WEB_DIR}/tools/interFont.ts)

find_program(NPM npm REQUIRED)
add_custom_command(
  OUTPUT ${WEB_DIST}/app.js ${WEB_DIST}/app.css ${WEB_DIST}/xlsx.js ${WEB_DIST}/catalogo.js
         ${WEB_DIST}/catalogo.css
  COMMAND ${NPM} run --silent build -- --outDir ${WEB_DIST} --emptyOutDir
  WORKING_DIRECTORY ${WEB_DIR}
  DEPENDS ${WEB_SOURCES} ${WEB_CONFIG}
  COMMENT "Building the browser application"
  VERBATIM)

set(WEB_FILES
  index.html=${WEB_DIR}/index.html
  app.js=${WEB_DIST}/app.js
  app.css=${WEB_DIST}/app.css
  xlsx.js=${WEB_DIST}/xlsx.js
  catalogo.js=${WEB_DIST}/catalogo.js
  catalogo.css=${WEB_DIST}/catalogo.css
  logo.png=${WEB_DIR}/logo.png
  logo.svg=${WEB_DIR}/logo.svg)
set(TINDARO_WEB_CPP ${CMAKE_BINARY_DIR}/embedded_web.cpp)
set(WEB_DEPENDS)
foreach(entry ${WEB_FILES})
  string(REGEX REPLACE "^[^=]*=" "" file ${entry})
  list(APPEND WEB_DEPENDS ${file})
endforeach()
add_custom_command(
  OUTPUT ${TINDARO_WEB_CPP}
  COMMAND ${CMAKE_COMMAND} "-DOUT=${TINDARO_WEB_CPP}" "-DFILES=${WEB_FILES}"
          -P ${CMAKE_SOURCE_DIR}/cmake/embed.cmake
  DEPENDS ${WEB_DEPENDS} ${CMAKE_SOURCE_DIR}/cmake/embed.cmake
  COMMENT "Embedding the browser files"
  VERBATIM)
