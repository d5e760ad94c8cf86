# Listing a test program's tests runs it; under an emulator that takes far longer.
if(CMAKE_CROSSCOMPILING_EMULATOR)
  set(PICTAVO_DISCOVERY_TIMEOUT 600)
else()
  set(PICTAVO_DISCOVERY_TIMEOUT 60)
endif()

# pictavo_layer_library(NAME DIR [LINKS ...]): a static library of every .cpp under DIR
# except files named main.cpp.
function(pictavo_layer_library name dir)
  cmake_parse_arguments(ARG "" "" "LINKS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${dir}/*.cpp)
  list(FILTER srcs EXCLUDE REGEX ".*/main\\.cpp$")
  if(NOT srcs)
    # A layer with no code yet still links its dependencies through.
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${CMAKE_SOURCE_DIR}/src)
    target_link_libraries(${name} INTERFACE ${ARG_LINKS})
    return()
  endif()
  add_library(${name} STATIC ${srcs})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${ARG_LINKS})
  pictavo_precompile(${name} common)
endfunction()

# pictavo_test_suite(LABEL DIR [LINKS ...]): one GoogleTest executable of every .cpp in
# DIR, each test registered with ctest under LABEL.
function(pictavo_test_suite label dir)
  cmake_parse_arguments(ARG "" "" "LINKS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${dir}/*.cpp)
  if(NOT srcs)
    return()
  endif()
  add_executable(test_${label} ${srcs})
  target_include_directories(test_${label} PRIVATE ${CMAKE_SOURCE_DIR}/src ${CMAKE_SOURCE_DIR}/tests
                             ${CMAKE_SOURCE_DIR}/tools)
  target_link_libraries(test_${label} PRIVATE ${ARG_LINKS} GTest::gtest GTest::gmock GTest::gtest_main)
  pictavo_precompile(test_${label} test)
  target_compile_definitions(test_${label} PRIVATE
    PICTAVO_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
    PICTAVO_CONTENT_DIR="${PICTAVO_CONTENT_DIR}"
    PICTAVO_TEST_OUTPUT_DIR="${CMAKE_BINARY_DIR}/test-output")
  include(GoogleTest)
  gtest_discover_tests(test_${label}
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
    PROPERTIES LABELS ${label} ENVIRONMENT "SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy"
    DISCOVERY_TIMEOUT ${PICTAVO_DISCOVERY_TIMEOUT})
endfunction()
