# The version of this build: the project's version, with the commit it was built from
# when that is not the release tag "v<version>" itself (git describe), e.g.
#   0.1.0                      the tagged release
#   0.1.0+3.gabc1234           three commits after the tag v0.1.0
#   0.1.0+git157.gabc1234      no release tag yet: commit count and commit
# and ".dirty" after it when the sources differ from the commit. It is a valid Debian
# version that grows with the history. Sets GRADIX_VERSION and writes
# ${CMAKE_BINARY_DIR}/generated/GradixVersion.h (rewritten only when it changes).

set(GRADIX_VERSION ${PROJECT_VERSION})
find_package(Git QUIET)
if(GIT_FOUND AND EXISTS ${PROJECT_SOURCE_DIR}/.git)
  execute_process(
    COMMAND ${GIT_EXECUTABLE} describe --tags --match "v[0-9]*" --long --always --abbrev=7 --dirty=-dirty
    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
    OUTPUT_VARIABLE gradix_describe OUTPUT_STRIP_TRAILING_WHITESPACE
    RESULT_VARIABLE gradix_describe_result ERROR_QUIET)
  if(gradix_describe_result EQUAL 0)
    set(gradix_dirty "")
    if(gradix_describe MATCHES "-dirty$")
      set(gradix_dirty ".dirty")
      string(REGEX REPLACE "-dirty$" "" gradix_describe "${gradix_describe}")
    endif()
    if(gradix_describe MATCHES "^v(.+)-([0-9]+)-g([0-9a-f]+)$")
      if(CMAKE_MATCH_2 EQUAL 0 AND CMAKE_MATCH_1 STREQUAL PROJECT_VERSION)
        set(GRADIX_VERSION "${PROJECT_VERSION}${gradix_dirty}")
      else()
        set(GRADIX_VERSION "${PROJECT_VERSION}+${CMAKE_MATCH_2}.g${CMAKE_MATCH_3}${gradix_dirty}")
      endif()
    elseif(gradix_describe MATCHES "^[0-9a-f]+$")
      execute_process(
        COMMAND ${GIT_EXECUTABLE} rev-list --count HEAD
        WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
        OUTPUT_VARIABLE gradix_commits OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
      set(GRADIX_VERSION "${PROJECT_VERSION}+git${gradix_commits}.g${gradix_describe}${gradix_dirty}")
    endif()
  endif()
endif()
message(STATUS "Gradix version ${GRADIX_VERSION}")

file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/generated/GradixVersion.h CONTENT
"#pragma once
// Written by the build (cmake/GradixVersion.cmake).
#define GRADIX_VERSION \"${GRADIX_VERSION}\"
" @ONLY)
