# glyphary_add_test(NAME SOURCES ... LIBS ... [ENV var=value ...])
# Builds one GoogleTest executable over the shared test main and registers it with CTest.
# The test main runs every test headless (Qt's offscreen platform) in temporary XDG folders.
function(glyphary_add_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS;ENV" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} glyphary_testmain GTest::gtest GTest::gmock)
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "QTWEBENGINE_CHROMIUM_FLAGS=--disable-gpu;${T_ENV}"
    TIMEOUT 300)
endfunction()
