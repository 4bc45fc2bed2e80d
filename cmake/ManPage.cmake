# lumaret_install_man_page(SOURCE SECTION): installs a man page compressed, as Debian wants
# them and man reads them everywhere. A SOURCE ending in .in is configured first, so that the
# page takes the project's version from project().
function(lumaret_install_man_page source section)
  if(source MATCHES "\\.in$")
    string(REGEX REPLACE "\\.in$" "" page ${source})
    get_filename_component(name ${page} NAME)
    set(input ${CMAKE_CURRENT_BINARY_DIR}/${name})
    configure_file(${source} ${input} @ONLY)
  else()
    get_filename_component(name ${source} NAME)
    set(input ${CMAKE_CURRENT_SOURCE_DIR}/${source})
  endif()
  set(compressed ${CMAKE_CURRENT_BINARY_DIR}/${name}.gz)
  add_custom_command(OUTPUT ${compressed}
    COMMAND gzip -9 -n -c ${input} > ${compressed}
    DEPENDS ${input}
    VERBATIM)
  add_custom_target(man_page_${name} ALL DEPENDS ${compressed})
  install(FILES ${compressed} DESTINATION ${CMAKE_INSTALL_MANDIR}/man${section})
endfunction()
