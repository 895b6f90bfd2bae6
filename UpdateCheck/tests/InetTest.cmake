# The web fetch: the Internet functions over libcurl and the download, against a loopback server of
# the tests' own (a library, for the end-to-end tests too).
find_package(Threads REQUIRED)
find_package(CURL REQUIRED)
add_library(varelon_test_http STATIC TestHttpServer.cpp)
target_include_directories(varelon_test_http PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(varelon_test_http PUBLIC Qt6::Core Threads::Threads)

glyphary_add_test(varelon_inet_tests SOURCES InetTest.cpp LIBS varelon_core varelon_test_http CURL::libcurl)
