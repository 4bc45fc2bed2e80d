# The layering of the parts, as data: each row is a folder of the tree and the parts its code
# may use besides itself. A new part is one row.
#
#   engine <- text <- cli                 the engine links nothing of ours
#   engine, text, controls, keyboard, output <- window
#   output <- cli                         safe replacement of files
#   engine, text <- python, web; cli, output <- python (the loss report, the formats)
#
# Each part exports only its own include folder (lumaret_part_includes), so that
# `#include "engine/convert.h"` compiles only where the engine is linked. The layering tests
# check the drawing twice when ctest runs: the links of every target, through every level, and
# every `#include "..."` of every source, each violation named with its path or file and line.
# Any part's tests/ folder may also use tests/support.
set(LUMARET_LAYERS
  # folder        : may use
  "engine         :"
  "text           :"
  "output         :"
  "cli            : engine text output"
  "controls       :"
  "keyboard       :"
  "window         : engine text output controls keyboard"
  # cli: the module builds in the converter's loss report (cli/lossreport.cpp), which
  # belongs below both, in the engine, and the corpus command converts documents with the
  # converter's formats (lumaret::cliformats). The report's scans come with the converter's
  # input and output library (lumaret::cliio), and output with it.
  "python         : engine text output cli"
  "web            : engine text"
  "tests/support  :"
  "bench          : engine text output cli controls keyboard window"
  "fuzz           : engine text output cli controls"
)
set(LUMARET_LAYERING_DIR ${CMAKE_CURRENT_LIST_DIR})

# The include root of a part: a folder that holds only a link named after the part, so that
# "engine/convert.h" is found through it and nothing else of the tree is.
function(_lumaret_part_root part out_var)
  string(REPLACE "/" "_" flat "${part}")
  set(root ${PROJECT_BINARY_DIR}/parts/${flat})
  if(NOT EXISTS ${root}/${part})
    get_filename_component(parent ${root}/${part} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${part} ${root}/${part} SYMBOLIC)
  endif()
  set(${out_var} ${root} PARENT_SCOPE)
endfunction()

# Gives TARGET the include root of PART (a folder of LUMARET_LAYERS), with SCOPE PUBLIC,
# PRIVATE or INTERFACE as target_include_directories takes it.
function(lumaret_part_includes target scope part)
  _lumaret_part_root(${part} root)
  target_include_directories(${target} ${scope} ${root})
endfunction()

# Every target of the directory and those under it.
function(_lumaret_targets_under dir out_var)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub IN LISTS subdirs)
    _lumaret_targets_under(${sub} more)
    list(APPEND targets ${more})
  endforeach()
  set(${out_var} ${targets} PARENT_SCOPE)
endfunction()

# The row whose folder holds PATH (relative to the source root), the longest first; empty
# when none does.
function(_lumaret_part_of path out_var)
  set(best "")
  foreach(row IN LISTS LUMARET_LAYERS)
    string(REGEX REPLACE "[ \t]*:.*" "" folder "${row}")
    string(LENGTH "${folder}" length)
    string(LENGTH "${best}" best_length)
    if((path STREQUAL folder OR path MATCHES "^${folder}/") AND length GREATER best_length)
      set(best ${folder})
    endif()
  endforeach()
  set(${out_var} "${best}" PARENT_SCOPE)
endfunction()

# Appends to out_var the targets that `target` reaches by linking, each as
# "name<TAB>path from target".
function(_lumaret_link_closure target path out_var)
  set(closure ${${out_var}})
  get_target_property(aliased ${target} ALIASED_TARGET)
  if(aliased)
    set(target ${aliased})
  endif()
  set(links)
  foreach(property LINK_LIBRARIES INTERFACE_LINK_LIBRARIES)
    get_target_property(value ${target} ${property})
    if(value)
      list(APPEND links ${value})
    endif()
  endforeach()
  foreach(link IN LISTS links)
    # Links made from another directory carry a ::@(id) marker; $<LINK_ONLY:x> and other
    # generator expressions are read for every target name they hold.
    string(REGEX REPLACE "::@\\([^)]*\\)" "" link "${link}")
    string(REGEX REPLACE "\\$<[A-Z_]+:" "" link "${link}")
    string(REGEX MATCHALL "[A-Za-z0-9_.+-]+(::[A-Za-z0-9_.+-]+)*" names "${link}")
    foreach(name IN LISTS names)
      # Imported targets such as Qt6::Widgets exist only in the directory that found them:
      # out of it they count by name, and what they link in turn is theirs.
      set(real ${name})
      if(TARGET ${name})
        get_target_property(aliased ${name} ALIASED_TARGET)
        if(aliased)
          set(real ${aliased})
        endif()
      endif()
      string(REGEX REPLACE "([][+.*?()^$|\\])" "\\\\\\1" pattern "${real}")
      if("${closure}" MATCHES "(^|;)${pattern}\t")
        continue()
      endif()
      list(APPEND closure "${real}\t${path} -> ${name}")
      if(TARGET ${real})
        set(${out_var} ${closure})
        _lumaret_link_closure(${real} "${path} -> ${name}" ${out_var})
        set(closure ${${out_var}})
      endif()
    endforeach()
  endforeach()
  set(${out_var} ${closure} PARENT_SCOPE)
endfunction()

# Writes a test script that fails with the violations, or reports what it checked.
function(_lumaret_add_check name violations summary)
  if(violations)
    list(JOIN violations "\n  " shown)
    set(script "message(FATAL_ERROR [==[${summary}:\n  ${shown}]==])\n")
  else()
    set(script "message(STATUS [==[${summary}: none]==])\n")
  endif()
  set(script_file ${PROJECT_BINARY_DIR}/layering/${name}.cmake)
  file(WRITE ${script_file} "${script}")
  add_test(NAME ${name} COMMAND ${CMAKE_COMMAND} -P ${script_file})
  set_tests_properties(${name} PROPERTIES LABELS layering)
endfunction()

# Adds the test NAME that fails when TARGET reaches a target whose name matches FORBIDDEN
# (a regular expression), except those matching ALLOWED.
function(lumaret_forbid_links name target forbidden allowed)
  if(NOT TARGET ${target})
    return()
  endif()
  set(closure)
  _lumaret_link_closure(${target} ${target} closure)
  set(violations)
  foreach(entry IN LISTS closure)
    string(REGEX REPLACE "\t.*" "" reached "${entry}")
    string(REGEX REPLACE "^[^\t]*\t" "" via "${entry}")
    if(reached MATCHES "${forbidden}" AND NOT reached MATCHES "${allowed}")
      list(APPEND violations "${via}")
    endif()
  endforeach()
  _lumaret_add_check(${name} "${violations}" "${target} links what it must not")
endfunction()

# Registers the layering tests over every target of the tree; called once all parts are
# configured.
#   layering.LinksFollowTheDrawing    a target links a part its row does not name
#   layering.PartsExportOnlyTheirOwn  a target exports the whole source tree as include folder
#   layering.IncludesFollowTheDrawing a source includes a part its row does not name (checked
#                                     when the test runs, so new files count without a
#                                     reconfigure)
function(lumaret_check_layering)
  _lumaret_targets_under(${PROJECT_SOURCE_DIR} targets)
  set(link_violations)
  set(export_violations)
  set(sources)
  foreach(target IN LISTS targets)
    get_target_property(dir ${target} SOURCE_DIR)
    file(RELATIVE_PATH rel_dir ${PROJECT_SOURCE_DIR} ${dir})
    _lumaret_part_of("${rel_dir}" part)
    get_target_property(type ${target} TYPE)
    foreach(property INCLUDE_DIRECTORIES INTERFACE_INCLUDE_DIRECTORIES)
      get_target_property(value ${target} ${property})
      if(value AND PROJECT_SOURCE_DIR IN_LIST value)
        list(APPEND export_violations
          "${target} (${rel_dir}/CMakeLists.txt) has the whole tree among its include folders (give it its part's: lumaret_part_includes)")
        break()
      endif()
    endforeach()
    if(type STREQUAL "UTILITY")
      continue()
    endif()
    # Link rule: every target of ours reached belongs to this part or to one its row names.
    if(part)
      set(allowed ${part})
      foreach(row IN LISTS LUMARET_LAYERS)
        if(row MATCHES "^${part}[ \t]*:(.*)$")
          string(REGEX MATCHALL "[^ \t]+" uses "${CMAKE_MATCH_1}")
          list(APPEND allowed ${uses})
        endif()
      endforeach()
      if(rel_dir MATCHES "(^|/)tests(/|$)" OR part MATCHES "^(bench|fuzz)$")
        list(APPEND allowed tests/support)
      endif()
      set(closure)
      _lumaret_link_closure(${target} ${target} closure)
      foreach(entry IN LISTS closure)
        string(REGEX REPLACE "\t.*" "" reached "${entry}")
        string(REGEX REPLACE "^[^\t]*\t" "" via "${entry}")
        if(NOT TARGET ${reached})
          continue()
        endif()
        get_target_property(imported ${reached} IMPORTED)
        if(imported)
          continue()
        endif()
        get_target_property(reached_dir ${reached} SOURCE_DIR)
        file(RELATIVE_PATH reached_rel ${PROJECT_SOURCE_DIR} ${reached_dir})
        _lumaret_part_of("${reached_rel}" reached_part)
        # Targets of the top directory (warning flags, version) belong to no part.
        if(reached_part AND NOT reached_part IN_LIST allowed)
          list(APPEND link_violations "${via}: ${part} may not use ${reached_part}")
        endif()
      endforeach()
    endif()
    get_target_property(target_sources ${target} SOURCES)
    if(target_sources)
      foreach(source IN LISTS target_sources)
        if(source MATCHES "\\$<")
          continue()
        endif()
        if(NOT IS_ABSOLUTE ${source})
          set(source ${dir}/${source})
        endif()
        string(FIND "${source}" "${PROJECT_BINARY_DIR}/" in_build)
        if(in_build EQUAL 0 OR NOT source MATCHES "\\.(c|cc|cpp|cxx|h|hpp|hxx|mm)$")
          continue()
        endif()
        list(APPEND sources "${source}")
      endforeach()
    endif()
  endforeach()
  _lumaret_add_check(layering.LinksFollowTheDrawing "${link_violations}"
    "links across the layering")
  _lumaret_add_check(layering.PartsExportOnlyTheirOwn "${export_violations}"
    "targets that export the whole tree")

  list(REMOVE_DUPLICATES sources)
  set(data ${PROJECT_BINARY_DIR}/layering/includes-data.cmake)
  file(WRITE ${data} "set(LUMARET_LAYERS [==[${LUMARET_LAYERS}]==])\nset(TARGET_SOURCES [==[${sources}]==])\n")
  add_test(NAME layering.IncludesFollowTheDrawing
    COMMAND ${CMAKE_COMMAND} -DROOT=${PROJECT_SOURCE_DIR} -DDATA=${data}
            -P ${LUMARET_LAYERING_DIR}/CheckIncludes.cmake)
  set_tests_properties(layering.IncludesFollowTheDrawing PROPERTIES LABELS layering)
endfunction()
