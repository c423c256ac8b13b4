# Build helpers shared by every target: one folder is one library, one test folder is one test binary.

add_library(tarvik_options INTERFACE)
target_compile_options(tarvik_options INTERFACE -Wall -Wextra -Werror -Wno-unused-parameter
  -Wno-missing-field-initializers)
if(TARVIK_SANITIZE)
  target_compile_options(tarvik_options INTERFACE -fsanitize=address,undefined -fno-sanitize-recover=undefined
    -fno-omit-frame-pointer)
  target_link_options(tarvik_options INTERFACE -fsanitize=address,undefined)
endif()
if(TARVIK_FUZZ)
  # Coverage for libFuzzer in every library; the fuzz targets themselves link the fuzzer's main.
  target_compile_options(tarvik_options INTERFACE -fsanitize=fuzzer-no-link)
endif()
if(TARVIK_TSAN)
  target_compile_options(tarvik_options INTERFACE -fsanitize=thread -fno-omit-frame-pointer)
  target_link_options(tarvik_options INTERFACE -fsanitize=thread)
endif()

# tarvik_library(NAME DIR <folder under the project> [DEPS targets...])
# Every .cpp below DIR belongs to the library; a folder with none yet gives an interface target.
function(tarvik_library name)
  cmake_parse_arguments(A "" "DIR" "DEPS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${A_DIR}/*.cpp)
  # A main.cpp belongs to an executable, not to the folder's library.
  list(FILTER srcs EXCLUDE REGEX "/main\\.cpp$")
  if(srcs)
    add_library(${name} STATIC ${srcs})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} PUBLIC tarvik_options ${A_DEPS})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} INTERFACE tarvik_options ${A_DEPS})
  endif()
endfunction()

# tarvik_test(NAME DIR <folder under tests/> DEPS targets...)
# Builds one GoogleTest binary from the folder's *_test.cpp files and registers it with CTest.
function(tarvik_test name)
  cmake_parse_arguments(A "" "DIR" "DEPS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/${A_DIR}/*_test.cpp)
  if(NOT srcs)
    return()
  endif()
  add_executable(${name} ${srcs})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PRIVATE ${A_DEPS} GTest::gtest GTest::gtest_main GTest::gmock)
  add_test(NAME ${name} COMMAND ${name} WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
  set_tests_properties(${name} PROPERTIES ENVIRONMENT "TARVIK_ASSETS=${CMAKE_BINARY_DIR}/assets")
endfunction()
