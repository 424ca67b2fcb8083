# Pieces of the Windows build (see cmake/mingw-w64.cmake and scripts/windows.sh).
enable_language(RC)

# Boost is used header-only, Boost.JSON compiled from its sources
# (platform/win32/boost_json.cpp). The compiler sees a folder holding only a
# link to the Boost headers, never the host's whole /usr/include.
set(TINDARO_BOOST_HEADERS /usr/include/boost CACHE PATH "Boost 1.81 headers for the Windows build")
file(STRINGS ${TINDARO_BOOST_HEADERS}/version.hpp boost_version REGEX "define BOOST_LIB_VERSION")
if(NOT boost_version MATCHES "\"1_81\"")
  message(FATAL_ERROR "Boost 1.81 headers expected in ${TINDARO_BOOST_HEADERS}: ${boost_version}")
endif()
set(boost_include ${CMAKE_BINARY_DIR}/boost-include)
file(MAKE_DIRECTORY ${boost_include})
file(CREATE_LINK ${TINDARO_BOOST_HEADERS} ${boost_include}/boost SYMBOLIC)
add_library(tindaro_boost INTERFACE)
target_include_directories(tindaro_boost SYSTEM INTERFACE ${boost_include})
target_compile_definitions(tindaro_boost INTERFACE BOOST_ALL_NO_LIB)

set(TINDARO_PLATFORM_SOURCES
  platform/win32/wide.cpp
  platform/win32/process.cpp
  platform/win32/files.cpp
  platform/win32/time.cpp
  platform/win32/netif.cpp
  platform/win32/http_client.cpp
  platform/win32/machine.cpp
  platform/win32/boost_json.cpp)
set(TINDARO_PLATFORM_LIBS tindaro_boost ws2_32 mswsock winhttp iphlpapi shell32 ole32 bcrypt)

# Windows 7 and later; the Beast objects outgrow the default COFF section count.
add_compile_definitions(_WIN32_WINNT=0x0601 WIN32_LEAN_AND_MEAN NOMINMAX)
add_compile_options(-Wa,-mbig-obj)
# One file that runs on its own: no MinGW runtime DLLs beside it.
add_link_options(-static -static-libgcc -static-libstdc++ $<$<CONFIG:Release>:-s>)

# Tindaro.exe: a windowless program (no console flashes up when the server
# starts) with the icon, version and manifest resources.
function(tindaro_windows_executable target)
  set_target_properties(${target} PROPERTIES WIN32_EXECUTABLE ON OUTPUT_NAME Tindaro)
  target_sources(${target} PRIVATE ${CMAKE_SOURCE_DIR}/app/windows/tindaro.rc)
  set_source_files_properties(${CMAKE_SOURCE_DIR}/app/windows/tindaro.rc PROPERTIES
    OBJECT_DEPENDS "${TINDARO_ICON};${CMAKE_SOURCE_DIR}/app/windows/tindaro.manifest")
  target_include_directories(${target} PRIVATE ${CMAKE_BINARY_DIR} ${CMAKE_SOURCE_DIR}/app/windows)
endfunction()

# The stand-in for powershell.exe that the Wine tests put into their prefix.
function(tindaro_windows_test_helpers)
  add_executable(ps_recorder ${CMAKE_SOURCE_DIR}/tests/support/ps_recorder.cpp)
endfunction()
