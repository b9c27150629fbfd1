# Helpers shared by the subsystem folders.

# gradix_add_library(NAME SOURCES... [LIBS ...])
# One static library per subsystem; its folder's parent (src/) is on the include path,
# so code includes "journal/JournalFile.h" and the like.
function(gradix_add_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${ARG_LIBS})
  target_compile_options(${name} PRIVATE -Wall -Wextra)
endfunction()

# gradix_add_test(NAME SOURCES... LIBS ...)
# A Qt Test executable run headless under CTest from the build's bin folder.
function(gradix_add_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(${name} PRIVATE Qt6::Test ${ARG_LIBS})
  target_compile_definitions(${name} PRIVATE
    GRADIX_TEST_DATA="${CMAKE_CURRENT_SOURCE_DIR}/data"
    GRADIX_BIN_DIR="${GRADIX_BIN_DIR}")
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LANG=C.UTF-8"
    TIMEOUT 600
    # Windows read their hints through one Qt Help collection file in the user's cache
    # folder; tests that register it at the same time trip over each other.
    RESOURCE_LOCK help_collection)
endfunction()

# gradix_install_data(FILES...)
# Installation files the build puts into ${GRADIX_BIN_DIR} (where the program finds them
# in the build folder) go to ${GRADIX_DATA_INSTALL_DIR} of an installed tree, each in the
# same sub-folder it has under bin/. Every installation file is listed through this.
function(gradix_install_data)
  foreach(file ${ARGN})
    file(RELATIVE_PATH relative ${GRADIX_BIN_DIR} ${file})
    get_filename_component(folder ${relative} DIRECTORY)
    install(FILES ${file} DESTINATION ${GRADIX_DATA_INSTALL_DIR}/${folder})
  endforeach()
endfunction()

# Adds each listed sub-folder that has a CMakeLists.txt; folders appear as subsystems land.
macro(gradix_add_subdirectories)
  foreach(dir ${ARGN})
    if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/CMakeLists.txt)
      add_subdirectory(${dir})
    endif()
  endforeach()
endmacro()

# gradix_add_fuzzer(NAME SOURCES... LIBS ... [SEEDS files...])
# A libFuzzer harness (LLVMFuzzerTestOneInput) named fuzz_NAME. In the fuzzing build
# (GRADIX_FUZZ, clang) it is the fuzzer itself; scripts/fuzz.sh NAME SECONDS runs it,
# seeded from SEEDS. In every other build it is a test that replays the seeds and the
# kept findings of fuzz/regressions/NAME/ through the harness, so a mended finding
# stays mended (also under the sanitizers).
function(gradix_add_fuzzer name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;SEEDS" ${ARGN})
  set(target fuzz_${name})
  set(regressions ${PROJECT_SOURCE_DIR}/fuzz/regressions/${name})
  if(GRADIX_FUZZ)
    add_executable(${target} ${ARG_SOURCES})
    target_link_options(${target} PRIVATE -fsanitize=fuzzer)
    string(JOIN "\n" seed_list ${ARG_SEEDS} ${regressions})
    file(WRITE ${CMAKE_BINARY_DIR}/fuzz/${name}.seeds "${seed_list}\n")
  elseif(GRADIX_BUILD_TESTS)
    add_executable(${target} ${ARG_SOURCES} ${PROJECT_SOURCE_DIR}/fuzz/FuzzReplay.cpp)
    add_test(NAME ${target} COMMAND ${target} ${ARG_SEEDS} ${regressions})
    set_tests_properties(${target} PROPERTIES
      ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LANG=C.UTF-8" TIMEOUT 600)
  else()
    return()
  endif()
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz)
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/fuzz)
  target_link_libraries(${target} PRIVATE ${ARG_LIBS})
endfunction()

# gradix_forbid_link(TARGET FORBIDDEN... [MATCHING REGEX...])
# Stops the configuration when TARGET links any FORBIDDEN library, or one whose name
# matches a REGEX, directly or through the libraries it links (imported ones such as
# Qt6::PrintSupport included): gradix-cli, for one, must run without widgets.
function(gradix_forbid_link target)
  cmake_parse_arguments(ARG "" "" "MATCHING" ${ARGN})
  set(seen "")
  set(queue ${target})
  while(queue)
    list(POP_FRONT queue current)
    if(current IN_LIST seen OR NOT TARGET ${current})
      continue()
    endif()
    list(APPEND seen ${current})
    get_target_property(imported ${current} IMPORTED)
    if(imported)
      get_target_property(libs ${current} INTERFACE_LINK_LIBRARIES)
    else()
      get_target_property(libs ${current} LINK_LIBRARIES)
    endif()
    if(NOT libs)
      continue()
    endif()
    foreach(lib ${libs})
      set(forbidden OFF)
      if(lib IN_LIST ARG_UNPARSED_ARGUMENTS)
        set(forbidden ON)
      endif()
      foreach(pattern ${ARG_MATCHING})
        if(lib MATCHES "${pattern}")
          set(forbidden ON)
        endif()
      endforeach()
      if(forbidden)
        message(FATAL_ERROR "${target} must not link ${lib} (it comes through ${current})")
      endif()
      list(APPEND queue ${lib})
    endforeach()
  endwhile()
endfunction()
