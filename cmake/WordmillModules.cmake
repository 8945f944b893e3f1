# wordmill_room(NAME DIRS dir... [EXCLUDE file...] DEPS target...): the sources of some folders of the
# library become one static library of position-independent objects. Tests link the rooms they
# need; libwordmill.so takes them all.
function(wordmill_room name)
  cmake_parse_arguments(ROOM "" "" "DIRS;EXCLUDE;DEPS" ${ARGN})
  set(sources)
  foreach(dir IN LISTS ROOM_DIRS)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${dir}/*.cpp)
    list(APPEND sources ${found})
  endforeach()
  foreach(skip IN LISTS ROOM_EXCLUDE)
    list(FILTER sources EXCLUDE REGEX "${skip}$")
  endforeach()
  if(sources)
    add_library(${name} STATIC ${sources})
    set(scope PUBLIC)
  else()
    add_library(${name} INTERFACE)
    set(scope INTERFACE)
  endif()
  target_include_directories(${name} ${scope} ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/include)
  target_link_libraries(${name} ${scope} ${ROOM_DEPS})
  set_property(GLOBAL APPEND PROPERTY WORDMILL_ROOMS ${name})
endfunction()

# wordmill_test(NAME DIR LIBS...): one test program per folder under tests/.
function(wordmill_test name dir)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${dir}/*.cpp)
  # A folder's modules/ holds shared objects of its own that the tests load, not test sources.
  list(FILTER sources EXCLUDE REGEX "/modules/")
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  if(TARGET wm_test_support)
    target_link_libraries(${name} PRIVATE wm_test_support)
  endif()
  target_link_libraries(${name} PRIVATE ${ARGN} GTest::gtest GTest::gmock GTest::gtest_main)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests ${PROJECT_SOURCE_DIR}/include)
  target_compile_definitions(${name} PRIVATE WORDMILL_TEST_DATA="${PROJECT_SOURCE_DIR}/tests/data")
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST PROPERTIES TIMEOUT 300)
endfunction()

# wordmill_test_module(NAME SOURCES...): a plug-in module that tests load, a real shared object of the
# application folder named as the library's loader expects ("NAME.dll" is NAME.so there), built
# against the public headers and the platform layer only.
function(wordmill_test_module name)
  add_library(${name} MODULE ${ARGN})
  set_target_properties(${name} PROPERTIES PREFIX "" SUFFIX ".so")
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/include ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE wmplatform)
  target_link_options(${name} PRIVATE -Wl,--no-undefined)
endfunction()
