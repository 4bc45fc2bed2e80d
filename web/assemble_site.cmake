# Builds the static site from its sources, the WebAssembly engine, Debian's fonts and the icon.
# cmake -DSOURCE= -DSITE= -DENGINE_DIR= -DFONTS=a.ttf;b.ttf -DFONT_NOTICE= -DICON=
#       -DRSVG_CONVERT= [-DWOFF2_COMPRESS=] -P assemble_site.cmake
file(REMOVE_RECURSE ${SITE})
file(MAKE_DIRECTORY ${SITE}/fonts ${SITE}/icons)

file(GLOB sources ${SOURCE}/*)
list(REMOVE_ITEM sources ${SOURCE}/sw.js) # written last, with the list of files to keep offline
file(COPY ${sources} DESTINATION ${SITE})
file(COPY ${ENGINE_DIR}/lumaret-engine.js ${ENGINE_DIR}/lumaret-engine.wasm DESTINATION ${SITE})

foreach(font IN LISTS FONTS)
  if(NOT EXISTS ${font})
    message(FATAL_ERROR "Missing font ${font}: install fonts-noto-core")
  endif()
  file(COPY ${font} DESTINATION ${SITE}/fonts)
  get_filename_component(name ${font} NAME_WE)
  if(WOFF2_COMPRESS)
    execute_process(COMMAND ${WOFF2_COMPRESS} ${SITE}/fonts/${name}.ttf
      OUTPUT_QUIET RESULT_VARIABLE failed)
    if(failed OR NOT EXISTS ${SITE}/fonts/${name}.woff2)
      message(FATAL_ERROR "woff2_compress could not compress ${font}")
    endif()
    file(REMOVE ${SITE}/fonts/${name}.ttf)
  endif()
endforeach()
file(COPY_FILE ${FONT_NOTICE} ${SITE}/fonts/COPYING.txt)

file(COPY_FILE ${ICON} ${SITE}/icons/lumaret.svg)
# The maskable icon: the background to every edge, the marks shrunk into the circle that every
# mask keeps (four fifths of the width).
file(READ ${ICON} icon)
set(frame [[<rect x="1" y="1" width="30" height="30" rx="6" fill="url(#bg)" stroke="#224668" stroke-width="1"/>]])
string(FIND "${icon}" "${frame}" at)
if(at EQUAL -1)
  message(FATAL_ERROR "${ICON}: no frame to draw the maskable icon from")
endif()
string(REPLACE "${frame}" [[<rect width="32" height="32" fill="url(#bg)"/><g transform="translate(16 16) scale(0.8) translate(-16 -16)">]] icon "${icon}")
string(REPLACE "</svg>" "</g></svg>" icon "${icon}")
file(WRITE ${SITE}/icons/maskable.svg "${icon}")
execute_process(COMMAND ${RSVG_CONVERT} -w 512 -h 512 -o ${SITE}/icons/maskable-512.png ${SITE}/icons/maskable.svg
  RESULT_VARIABLE failed)
file(REMOVE ${SITE}/icons/maskable.svg)
if(failed)
  message(FATAL_ERROR "rsvg-convert could not draw the maskable icon")
endif()
foreach(size 192 512)
  execute_process(COMMAND ${RSVG_CONVERT} -w ${size} -h ${size} -o ${SITE}/icons/icon-${size}.png ${ICON}
    RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "rsvg-convert could not draw the ${size} px icon")
  endif()
endforeach()

# The service worker keeps every file of the site; its cache is named by their contents, so a
# new build replaces the old cache and an unchanged one keeps it.
file(GLOB_RECURSE files RELATIVE ${SITE} ${SITE}/*)
list(REMOVE_ITEM files package.json) # tells Node the .js files are modules; no browser reads it
list(FILTER files EXCLUDE REGEX "^screenshots/") # for the browser's install dialogue alone
list(SORT files)
set(list "")
set(digests "")
foreach(f IN LISTS files)
  file(SHA256 ${SITE}/${f} digest)
  string(APPEND digests "${f}:${digest}\n")
  string(APPEND list "    './${f}',\n")
endforeach()
string(SHA256 version "${digests}")
string(SUBSTRING ${version} 0 16 version)
file(READ ${SOURCE}/sw.js worker)
string(REPLACE "@SITE_VERSION@" "${version}" worker "${worker}")
string(REPLACE "    '@SITE_FILES@',\n" "${list}" worker "${worker}")
file(WRITE ${SITE}/sw.js "${worker}")
file(TOUCH ${SITE}/.stamp)
