# The same sources give the same bytes: every time a tool would stamp into what it writes (the
# resource compiler's file times, the package's file times) is the time of the last commit.
# A caller's SOURCE_DATE_EPOCH wins; a tree without git history gets no fixed time.
if(DEFINED ENV{SOURCE_DATE_EPOCH})
  set(LUMARET_SOURCE_DATE_EPOCH "$ENV{SOURCE_DATE_EPOCH}")
else()
  find_package(Git QUIET)
  if(GIT_FOUND)
    execute_process(COMMAND ${GIT_EXECUTABLE} log -1 --format=%ct
      WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
      OUTPUT_VARIABLE LUMARET_SOURCE_DATE_EPOCH
      RESULT_VARIABLE git_result
      OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    if(NOT git_result EQUAL 0)
      set(LUMARET_SOURCE_DATE_EPOCH "")
    endif()
  endif()
endif()

if(LUMARET_SOURCE_DATE_EPOCH MATCHES "^[0-9]+$")
  # Custom commands (rcc among them) run with it; the build's own environment does not carry
  # it from the configure step.
  set_property(GLOBAL PROPERTY RULE_LAUNCH_CUSTOM
    "${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=${LUMARET_SOURCE_DATE_EPOCH}")
  # cpack reads this file before it writes the package, and dates the package's files by it.
  set(reproducible_cpack ${PROJECT_BINARY_DIR}/packaging/CPackReproducible.cmake)
  file(WRITE ${reproducible_cpack}
    "if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})\n"
    "  set(ENV{SOURCE_DATE_EPOCH} \"${LUMARET_SOURCE_DATE_EPOCH}\")\n"
    "endif()\n")
  set(CPACK_PROJECT_CONFIG_FILE ${reproducible_cpack})
endif()
