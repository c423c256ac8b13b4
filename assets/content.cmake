# The content and text databases, built from the readable sources in content/ and texts/.
# See content/README.md for how to add a row.

find_package(Python3 3.11 REQUIRED COMPONENTS Interpreter)

set(TARVIK_ASSETS_OUT ${CMAKE_BINARY_DIR}/assets)
set(TARVIK_DB_BUILDER ${PROJECT_SOURCE_DIR}/tools/content/build_db.py)
file(GLOB TARVIK_CONTENT_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/content/*.csv)
file(GLOB TARVIK_TEXT_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/texts/*.toml)

add_custom_command(
  OUTPUT ${TARVIK_ASSETS_OUT}/content.db
  COMMAND ${Python3_EXECUTABLE} ${TARVIK_DB_BUILDER} content
          --schema ${CMAKE_CURRENT_SOURCE_DIR}/content/schema.sql
          --sources ${CMAKE_CURRENT_SOURCE_DIR}/content
          --out ${TARVIK_ASSETS_OUT}/content.db
  DEPENDS ${TARVIK_DB_BUILDER} ${CMAKE_CURRENT_SOURCE_DIR}/content/schema.sql ${TARVIK_CONTENT_SOURCES}
  COMMENT "Building the content database"
  VERBATIM)

add_custom_command(
  OUTPUT ${TARVIK_ASSETS_OUT}/texts.db
  COMMAND ${Python3_EXECUTABLE} ${TARVIK_DB_BUILDER} texts
          --schema ${CMAKE_CURRENT_SOURCE_DIR}/texts/schema.sql
          --sources ${CMAKE_CURRENT_SOURCE_DIR}/texts
          --out ${TARVIK_ASSETS_OUT}/texts.db
  DEPENDS ${TARVIK_DB_BUILDER} ${CMAKE_CURRENT_SOURCE_DIR}/texts/schema.sql ${TARVIK_TEXT_SOURCES}
  COMMENT "Building the text database"
  VERBATIM)

add_custom_command(
  OUTPUT ${TARVIK_ASSETS_OUT}/player_variables.toml
  COMMAND ${Python3_EXECUTABLE} ${TARVIK_DB_BUILDER} variables
          --sources ${CMAKE_CURRENT_SOURCE_DIR}/content/player_variables.toml
          --out ${TARVIK_ASSETS_OUT}/player_variables.toml
  DEPENDS ${TARVIK_DB_BUILDER} ${CMAKE_CURRENT_SOURCE_DIR}/content/player_variables.toml
  COMMENT "Checking the declared player variables"
  VERBATIM)

add_custom_target(tarvik_content ALL
  DEPENDS ${TARVIK_ASSETS_OUT}/content.db ${TARVIK_ASSETS_OUT}/texts.db ${TARVIK_ASSETS_OUT}/player_variables.toml)

# Referential integrity of the built databases, and a run over broken copies that must be caught.
set(TARVIK_CONTENT_CHECK ${PROJECT_SOURCE_DIR}/tools/content/check_content.py)
set(TARVIK_CONTENT_CHECK_ARGS
  --content ${TARVIK_ASSETS_OUT}/content.db
  --texts ${TARVIK_ASSETS_OUT}/texts.db
  --variables ${TARVIK_ASSETS_OUT}/player_variables.toml
  --assets ${TARVIK_ASSETS_OUT}
  --sources ${PROJECT_SOURCE_DIR}/src
  # The faces that the game draws text with (platform/sdl_media.cpp).
  --fonts /usr/share/fonts/truetype/paratype/PTS55F.ttf /usr/share/fonts/truetype/paratype/PTS75F.ttf
          /usr/share/fonts/truetype/vollkorn/Vollkorn-Bold.ttf)
add_test(NAME test_content COMMAND ${Python3_EXECUTABLE} ${TARVIK_CONTENT_CHECK} ${TARVIK_CONTENT_CHECK_ARGS})
add_test(NAME test_content_faults
  COMMAND ${Python3_EXECUTABLE} ${TARVIK_CONTENT_CHECK} ${TARVIK_CONTENT_CHECK_ARGS} --faults)
