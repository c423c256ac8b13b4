# Pictures: every PNG under ${TARVIK_ASSET_DIR}/images is drawn by a generator in tools/assets and
# rasterised by rsvg-convert, one command per picture, so that a change rebuilds only what it touches.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
find_program(TARVIK_RSVG_CONVERT rsvg-convert REQUIRED)

set(_tarvik_gen ${PROJECT_SOURCE_DIR}/tools/assets)
set(_tarvik_render ${_tarvik_gen}/render.py)
set(_tarvik_picture_modules cards people things tiles icons)
set(_tarvik_picture_sources ${_tarvik_render} ${_tarvik_gen}/svg.py)
foreach(_module IN LISTS _tarvik_picture_modules)
  list(APPEND _tarvik_picture_sources ${_tarvik_gen}/${_module}.py)
endforeach()
# The list of pictures is read when CMake configures; a generator change configures again.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${_tarvik_picture_sources})

execute_process(
  COMMAND ${Python3_EXECUTABLE} -B ${_tarvik_render} list
  OUTPUT_VARIABLE _tarvik_picture_list
  RESULT_VARIABLE _tarvik_rc)
if(NOT _tarvik_rc EQUAL 0)
  message(FATAL_ERROR "The picture list could not be read from ${_tarvik_render}")
endif()
string(STRIP "${_tarvik_picture_list}" _tarvik_picture_list)
string(REPLACE "\n" ";" _tarvik_picture_list "${_tarvik_picture_list}")

set(_tarvik_pictures)
foreach(_line IN LISTS _tarvik_picture_list)
  string(REPLACE "|" ";" _fields "${_line}")
  list(GET _fields 0 _name)
  list(GET _fields 3 _module)
  list(GET _fields 4 _imports)
  set(_deps ${_tarvik_render} ${_tarvik_gen}/svg.py ${_tarvik_gen}/${_module}.py)
  if(_imports)
    string(REPLACE "," ";" _imports "${_imports}")
    foreach(_import IN LISTS _imports)
      list(APPEND _deps ${_tarvik_gen}/${_import}.py)
    endforeach()
  endif()
  set(_png ${TARVIK_ASSET_DIR}/images/${_name}.png)
  set(_svg ${CMAKE_BINARY_DIR}/asset-work/svg/${_name}.svg)
  add_custom_command(
    OUTPUT ${_png}
    BYPRODUCTS ${_svg}
    COMMAND ${Python3_EXECUTABLE} -B ${_tarvik_render} png ${_name} ${_svg} ${_png} ${TARVIK_RSVG_CONVERT}
    DEPENDS ${_deps}
    COMMENT "Drawing images/${_name}.png"
    VERBATIM)
  list(APPEND _tarvik_pictures ${_png})
endforeach()

# The manifest: every picture resource with its pixel size, as text and as JSON, the kit's own SVGs
# (assets/kit, rasterised in CMakeLists.txt) among them.
file(GLOB _tarvik_kit_svgs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/kit/*.svg)
add_custom_command(
  OUTPUT ${TARVIK_ASSET_DIR}/images.txt ${TARVIK_ASSET_DIR}/images.json
  COMMAND ${Python3_EXECUTABLE} -B ${_tarvik_render} manifest ${TARVIK_ASSET_DIR}/images.txt ${TARVIK_ASSET_DIR}/images.json
          ${CMAKE_CURRENT_SOURCE_DIR}/kit
  DEPENDS ${_tarvik_picture_sources} ${_tarvik_kit_svgs}
  COMMENT "Writing the picture manifest"
  VERBATIM)

add_custom_target(tarvik_pictures DEPENDS ${_tarvik_pictures} ${TARVIK_ASSET_DIR}/images.txt ${TARVIK_ASSET_DIR}/images.json)
add_dependencies(tarvik_assets tarvik_pictures)
