# Timers, triggers, busy state and error cache.
glyphary_add_test(varelon_trigger_tests SOURCES TriggerTest.cpp LIBS varelon_core)

# The server end to end, on a private session bus that starts it from the build's service folder.
add_library(varelon_test_bus STATIC PrivateBus.cpp)
target_include_directories(varelon_test_bus PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(varelon_test_bus PUBLIC Qt6::DBus)
target_compile_definitions(varelon_test_bus PRIVATE VARELON_SERVICE_DIR="${CMAKE_BINARY_DIR}/share/dbus-1/services")
add_dependencies(varelon_test_bus varelon_registration)

glyphary_add_test(varelon_server_tests SOURCES ServerTest.cpp LIBS varelon_client varelon_server varelon_test_bus
  varelon_test_http)
add_executable(varelon_killed_client KilledClient.cpp)
target_link_libraries(varelon_killed_client PRIVATE varelon_client)
target_compile_definitions(varelon_server_tests PRIVATE KILLED_CLIENT="$<TARGET_FILE:varelon_killed_client>")
add_dependencies(varelon_server_tests varelon_killed_client)
