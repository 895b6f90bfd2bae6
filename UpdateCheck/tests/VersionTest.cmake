# The version file and its number rule.
glyphary_add_test(varelon_version_tests SOURCES VersionTest.cpp LIBS varelon_core)

# The version file under arbitrary bytes: a libFuzzer target in fuzzing builds (GLYPHARY_FUZZ,
# clang; see fuzz/run-fuzz), and a replay over the seed corpus as a test here.
if(GLYPHARY_FUZZ)
  add_executable(varelon_version_fuzz fuzz/VersionFileFuzz.cpp)
  target_link_options(varelon_version_fuzz PRIVATE -fsanitize=fuzzer)
else()
  add_executable(varelon_version_fuzz fuzz/VersionFileFuzz.cpp ${PROJECT_SOURCE_DIR}/platform/tests/fuzz/ReplayMain.cpp)
  add_test(NAME varelon_version_fuzz_replay
           COMMAND varelon_version_fuzz ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/corpus)
  set_tests_properties(varelon_version_fuzz_replay PROPERTIES TIMEOUT 300)
endif()
target_link_libraries(varelon_version_fuzz PRIVATE varelon_core)
