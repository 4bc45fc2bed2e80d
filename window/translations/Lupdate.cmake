# Runs lupdate over the interface's translation files, from the source directory.
#   cmake -DMODE=update|check -DLUPDATE=... -DOPTIONS=... -DSOURCES=... -DTS_FILES=...
#         -DWORK_DIR=... -P Lupdate.cmake
# update writes the texts of the code into the files; check fails when that would change a
# file (a text of the code missing from it, or one the code no longer has) and leaves them.
#
# lupdate refuses files in a language whose plural rules it lacks, Tamazight (zgh) among
# them; the interface has no plural texts, so such a file goes through lupdate under French
# and gets its own language back.
foreach(list OPTIONS SOURCES TS_FILES)
  string(REPLACE "|" ";" ${list} "${${list}}")
endforeach()
set(stand_in "fr")
file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}")
set(stale "")
foreach(ts IN LISTS TS_FILES)
  get_filename_component(name "${ts}" NAME)
  set(copy "${WORK_DIR}/${name}")
  file(READ "${ts}" before)
  string(REGEX MATCH "language=\"([^\"]*)\"" found "${before}")
  set(language "${CMAKE_MATCH_1}")
  set(unknown FALSE)
  if(language MATCHES "^(zgh|tzm|ber|kab|shi|rif)")
    set(unknown TRUE)
    string(REPLACE "language=\"${language}\"" "language=\"${stand_in}\"" text "${before}")
  else()
    set(text "${before}")
  endif()
  file(WRITE "${copy}" "${text}")
  execute_process(COMMAND "${LUPDATE}" ${OPTIONS} ${SOURCES} -ts "${copy}"
    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(NOT result EQUAL 0 OR output MATCHES "won't be updated")
    message(FATAL_ERROR "lupdate failed on ${name}:\n${output}")
  endif()
  file(READ "${copy}" after)
  if(unknown)
    string(REPLACE "language=\"${stand_in}\"" "language=\"${language}\"" after "${after}")
  endif()
  if(NOT before STREQUAL after)
    list(APPEND stale "${name}")
    if(MODE STREQUAL "update")
      file(WRITE "${ts}" "${after}")
    endif()
  endif()
endforeach()
if(MODE STREQUAL "update")
  message(STATUS "Updated: ${stale}")
elseif(stale)
  message(FATAL_ERROR "Out of step with the code: ${stale}. Run "
    "`cmake --build BUILD --target lumaret_update_translations`, then translate what is new.")
endif()
