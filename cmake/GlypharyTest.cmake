# glyphary_add_test(NAME SOURCES ... LIBS ... [ENV var=value ...] [FIXTURES name ...]
#                   [NEEDS program:package ...])
# Builds one GoogleTest executable over the shared test main and registers it with CTest.
# The test main runs every test headless (Qt's offscreen platform) in temporary XDG folders.
# Every test sees the tests' own fonts only, and no CUPS server unless it asks for the
# private one (FIXTURES cupsd, which also points CUPS_SERVER at it). Where a program named in
# NEEDS is not installed, CTest shows the test as skipped, with the Debian package that has it.
set(GLYPHARY_TEST_FONTS ${CMAKE_BINARY_DIR}/test-fonts)
# The private CUPS server's folders lie outside the build folder: its filters run as the "lp" user,
# who may not enter a build folder under a home folder; one folder per build tree.
# Per user too: another user's folder there cannot be replaced.
string(MD5 GLYPHARY_BUILD_HASH "${CMAKE_BINARY_DIR}")
string(SUBSTRING "${GLYPHARY_BUILD_HASH}" 0 10 GLYPHARY_BUILD_HASH)
execute_process(COMMAND id -u OUTPUT_VARIABLE GLYPHARY_UID OUTPUT_STRIP_TRAILING_WHITESPACE)
set(GLYPHARY_TEST_CUPS /tmp/glyphary-test-cups-${GLYPHARY_UID}-${GLYPHARY_BUILD_HASH})

function(glyphary_add_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS;ENV;FIXTURES;NEEDS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} glyphary_testmain GTest::gtest GTest::gmock)
  add_dependencies(${name} fixture_fonts)
  if(T_NEEDS)
    string(REPLACE ";" " " needs "${T_NEEDS}")
    add_test(NAME ${name}
             COMMAND sh -c "for need in $1; do command -v \"\${need%%:*}\" >/dev/null || { echo \"Skipped: \${need%%:*} is not installed (Debian package \${need#*:})\"; exit 77; }; done; exec \"$2\""
                     sh "${needs}" $<TARGET_FILE:${name}>)
    set_tests_properties(${name} PROPERTIES SKIP_RETURN_CODE 77)
  else()
    add_test(NAME ${name} COMMAND ${name})
  endif()
  set(cups "CUPS_SERVER=${CMAKE_BINARY_DIR}/no-cups-here.sock")
  if("cupsd" IN_LIST T_FIXTURES)
    set(cups "CUPS_SERVER=${GLYPHARY_TEST_CUPS}/cups.sock;GLYPHARY_TEST_CUPS=${GLYPHARY_TEST_CUPS}")
  endif()
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "QTWEBENGINE_CHROMIUM_FLAGS=--disable-gpu;FONTCONFIG_FILE=${GLYPHARY_TEST_FONTS}/fonts.conf;GLYPHARY_TEST_FONTS=${GLYPHARY_TEST_FONTS};${cups};${T_ENV}"
    FIXTURES_REQUIRED "${T_FIXTURES}"
    TIMEOUT 300)
endfunction()
