# Companion models: JSON descriptions read at run time, copied into ${TARVIK_ASSET_DIR}/companions.
file(GLOB _tarvik_companion_models CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/companions/*.json)
set(_tarvik_companion_outputs)
foreach(_model IN LISTS _tarvik_companion_models)
  get_filename_component(_file ${_model} NAME)
  set(_out ${TARVIK_ASSET_DIR}/companions/${_file})
  add_custom_command(OUTPUT ${_out}
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${_model} ${_out}
    DEPENDS ${_model} VERBATIM)
  list(APPEND _tarvik_companion_outputs ${_out})
endforeach()
add_custom_target(tarvik_companion_models ALL DEPENDS ${_tarvik_companion_outputs})
add_dependencies(tarvik_assets tarvik_companion_models)
