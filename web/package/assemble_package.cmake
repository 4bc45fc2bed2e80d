# Builds the npm package folder from the site's engine modules and this folder's files, then
# packs it with npm into the tarball that `npm install` takes.
# cmake -DSOURCE=web/package -DSITE_SOURCE=web/site -DENGINE_DIR= -DOUT= -DVERSION= -DLICENSE=
#       -DNPM= -P assemble_package.cmake
file(REMOVE_RECURSE ${OUT})
file(MAKE_DIRECTORY ${OUT}/lumaret)
set(dir ${OUT}/lumaret)
file(COPY ${SITE_SOURCE}/lumaret.js ${SITE_SOURCE}/engine-api.js ${ENGINE_DIR}/lumaret-engine.js
  ${ENGINE_DIR}/lumaret-engine.wasm ${SOURCE}/lumaret.cjs ${SOURCE}/lumaret.d.ts ${SOURCE}/cli.js
  ${SOURCE}/README.md DESTINATION ${dir})
file(COPY_FILE ${SOURCE}/lumaret.d.ts ${dir}/lumaret.d.cts)
file(COPY_FILE ${LICENSE} ${dir}/LICENSE)
configure_file(${SOURCE}/package.json.in ${dir}/package.json @ONLY)

# The CommonJS forms of the two ES modules differ from them in their exports alone (and the
# engine in how it names its own place); each change is checked, so that a new emscripten or
# an edit that moves them fails here rather than in a user's require().
function(commonjs from to)
  file(READ ${from} text)
  set(result "${text}")
  foreach(i RANGE 2 ${ARGC} 2)
    if(i GREATER_EQUAL ARGC)
      break()
    endif()
    math(EXPR j "${i} + 1")
    string(FIND "${result}" "${ARGV${i}}" at)
    if(at EQUAL -1)
      message(FATAL_ERROR "${from}: no '${ARGV${i}}' to make CommonJS of")
    endif()
    string(REPLACE "${ARGV${i}}" "${ARGV${j}}" result "${result}")
  endforeach()
  file(WRITE ${to} "${result}")
endfunction()
commonjs(${SITE_SOURCE}/engine-api.js ${dir}/engine-api.cjs
  "export { bindEngine, scripts, letterSets };" "module.exports = { bindEngine, scripts, letterSets };")
commonjs(${ENGINE_DIR}/lumaret-engine.js ${dir}/lumaret-engine.cjs
  "export default createLumaretEngine;" "module.exports = createLumaretEngine;"
  "import.meta.url" "require('node:url').pathToFileURL(__filename).href")

execute_process(COMMAND ${NPM} pack --silent --pack-destination ${OUT} WORKING_DIRECTORY ${dir}
  RESULT_VARIABLE failed OUTPUT_VARIABLE packed OUTPUT_STRIP_TRAILING_WHITESPACE)
if(failed OR NOT EXISTS ${OUT}/lumaret-${VERSION}.tgz)
  message(FATAL_ERROR "npm pack could not pack ${dir}: ${packed}")
endif()
