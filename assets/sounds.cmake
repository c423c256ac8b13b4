# Sounds: the effects are synthesised by tools/assets/sounds.py and encoded by sox; the music is
# written in ABC (assets/music/*.abc) and rendered with abc2midi, fluidsynth and sox.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
find_program(TARVIK_SOX sox REQUIRED)
find_program(TARVIK_ABC2MIDI abc2midi REQUIRED)
find_program(TARVIK_FLUIDSYNTH fluidsynth REQUIRED)
set(TARVIK_SOUNDFONT /usr/share/sounds/sf2/TimGM6mb.sf2 CACHE FILEPATH "General MIDI sound font for the music")
if(NOT EXISTS ${TARVIK_SOUNDFONT})
  message(FATAL_ERROR "Sound font ${TARVIK_SOUNDFONT} is missing (package timgm6mb-soundfont)")
endif()

set(_tarvik_sounds_py ${PROJECT_SOURCE_DIR}/tools/assets/sounds.py)
set(_tarvik_music_py ${PROJECT_SOURCE_DIR}/tools/assets/music.py)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${_tarvik_sounds_py})
execute_process(COMMAND ${Python3_EXECUTABLE} -B ${_tarvik_sounds_py} list
  OUTPUT_VARIABLE _tarvik_sound_names RESULT_VARIABLE _tarvik_rc)
if(NOT _tarvik_rc EQUAL 0)
  message(FATAL_ERROR "The sound list could not be read from ${_tarvik_sounds_py}")
endif()
string(STRIP "${_tarvik_sound_names}" _tarvik_sound_names)
string(REPLACE "\n" ";" _tarvik_sound_names "${_tarvik_sound_names}")

set(_tarvik_sounds)
foreach(_name IN LISTS _tarvik_sound_names)
  set(_wav ${CMAKE_BINARY_DIR}/asset-work/wav/${_name}.wav)
  set(_ogg ${TARVIK_ASSET_DIR}/sounds/${_name}.ogg)
  add_custom_command(
    OUTPUT ${_ogg}
    BYPRODUCTS ${_wav}
    COMMAND ${Python3_EXECUTABLE} -B ${_tarvik_sounds_py} wav ${_name} ${_wav}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${TARVIK_ASSET_DIR}/sounds
    COMMAND ${TARVIK_SOX} ${_wav} -C 6 ${_ogg}
    DEPENDS ${_tarvik_sounds_py}
    COMMENT "Synthesising sounds/${_name}.ogg"
    VERBATIM)
  list(APPEND _tarvik_sounds ${_ogg})
endforeach()

file(GLOB _tarvik_tunes CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/music/*.abc)
foreach(_abc IN LISTS _tarvik_tunes)
  get_filename_component(_tune ${_abc} NAME_WE)
  set(_ogg ${TARVIK_ASSET_DIR}/music/${_tune}.ogg)
  add_custom_command(
    OUTPUT ${_ogg}
    COMMAND ${Python3_EXECUTABLE} -B ${_tarvik_music_py} ${_abc} ${_ogg} ${TARVIK_SOUNDFONT} ${TARVIK_ABC2MIDI}
            ${TARVIK_FLUIDSYNTH} ${TARVIK_SOX}
    DEPENDS ${_abc} ${_tarvik_music_py}
    COMMENT "Rendering music/${_tune}.ogg"
    VERBATIM)
  list(APPEND _tarvik_sounds ${_ogg})
endforeach()

add_custom_target(tarvik_sounds DEPENDS ${_tarvik_sounds})
add_dependencies(tarvik_assets tarvik_sounds)
