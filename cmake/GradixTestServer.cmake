# The throw-away PostgreSQL server of the server tests (scripts/pg-test-server.sh), one per
# build folder, as a CTest fixture: `ctest` starts it before the first test that needs it
# and stops it after the last. Such a test finds it through GRADIX_TEST_PG (the writing
# role), GRADIX_TEST_PG_READER and GRADIX_TEST_PG_ADMIN; tests/server/TestServer.h reads them.

string(MD5 gradix_build_hash ${CMAKE_BINARY_DIR})
string(SUBSTRING ${gradix_build_hash} 0 10 gradix_build_hash)
set(GRADIX_TEST_PG_DIR /tmp/gradix-pg-${gradix_build_hash})
set(GRADIX_TEST_PG_ENVIRONMENT
  "GRADIX_TEST_PG=postgresql://gradix_writer@/gradix?host=${GRADIX_TEST_PG_DIR}"
  "GRADIX_TEST_PG_READER=postgresql://gradix_reader@/gradix?host=${GRADIX_TEST_PG_DIR}"
  "GRADIX_TEST_PG_ADMIN=postgresql://postgres@/gradix?host=${GRADIX_TEST_PG_DIR}"
  "GRADIX_TEST_PG_SECRET=postgresql://gradix_secret@/gradix?host=${GRADIX_TEST_PG_DIR}")

add_test(NAME pg_test_server_start
  COMMAND bash ${PROJECT_SOURCE_DIR}/scripts/pg-test-server.sh start ${GRADIX_TEST_PG_DIR})
add_test(NAME pg_test_server_stop
  COMMAND bash ${PROJECT_SOURCE_DIR}/scripts/pg-test-server.sh stop ${GRADIX_TEST_PG_DIR})
set_tests_properties(pg_test_server_start PROPERTIES FIXTURES_SETUP gradix_test_server TIMEOUT 120)
set_tests_properties(pg_test_server_stop PROPERTIES FIXTURES_CLEANUP gradix_test_server TIMEOUT 120)

# gradix_use_test_server(TESTS...): the tests run against the throw-away server.
function(gradix_use_test_server)
  foreach(test ${ARGN})
    set_property(TEST ${test} APPEND PROPERTY FIXTURES_REQUIRED gradix_test_server)
    set_property(TEST ${test} APPEND PROPERTY ENVIRONMENT ${GRADIX_TEST_PG_ENVIRONMENT})
  endforeach()
endfunction()
