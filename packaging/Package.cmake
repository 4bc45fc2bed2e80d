# The Debian packages, built with `cmake --workflow --preset package` into build/package/:
# lumaret_VERSION_ARCH.deb (the programs) and, with the Python module, beside it
# python3-lumaret_VERSION_ARCH.deb. Their library dependencies come from dpkg-shlibdeps.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME lumaret)
set(CPACK_PACKAGE_VENDOR "The Lumaret developers")
set(CPACK_PACKAGE_CONTACT "The Lumaret developers <developers@lumaret.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "convert Amazigh text between the Arabic script, Latin and Tifinagh")
set(CPACK_PACKAGE_DESCRIPTION
    "Lumaret converts Amazigh (Berber) text between the scripts it is written in:
the Arabic script, the Latin alphabet with its letters ḍ ḥ ɛ ɣ ṣ ṭ ẓ, and
Tifinagh.

The desktop program, lumaret, shows the text and its conversion side by side
and converts on every keystroke; it opens and saves text files. The
command-line converter, lumaret-convert, converts files and pipes of any size.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION text)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${LUMARET_WEB_ADDRESS}")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# lumaret-convert opens ICU's library itself when a run needs it (dlopen), which
# dpkg-shlibdeps does not see.
find_package(ICU QUIET COMPONENTS uc)
if(ICU_VERSION MATCHES "^([0-9]+)")
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "libicu${CMAKE_MATCH_1}")
endif()
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-noto-core, xdg-utils")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_STRIP_FILES ON)

# What Debian wants in every package's documentation: the copyright and the changelog.
set(debian_doc ${CMAKE_BINARY_DIR}/packaging)
file(MAKE_DIRECTORY ${debian_doc})
# The changelog's newest entry takes the version from project().
configure_file(${PROJECT_SOURCE_DIR}/packaging/debian/changelog.in ${debian_doc}/changelog @ONLY)
add_custom_command(OUTPUT ${debian_doc}/changelog.gz
  COMMAND gzip -9 -n -c ${debian_doc}/changelog > ${debian_doc}/changelog.gz
  DEPENDS ${debian_doc}/changelog
  VERBATIM)
add_custom_target(lumaret_debian_changelog ALL DEPENDS ${debian_doc}/changelog.gz)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/debian/copyright ${debian_doc}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DOCDIR})

# One package for each install component: the programs (every install() that names none) and
# the Python module.
if(LUMARET_PYTHON)
  set(CPACK_DEB_COMPONENT_INSTALL ON)
  set(CPACK_COMPONENTS_ALL lumaret python)
  set(CPACK_DEBIAN_LUMARET_PACKAGE_NAME lumaret)
  set(CPACK_DEBIAN_LUMARET_FILE_NAME DEB-DEFAULT)
  # CPack puts the one summary above each package's description.
  set(CPACK_DEBIAN_LUMARET_DESCRIPTION "${CPACK_PACKAGE_DESCRIPTION}")

  set(CPACK_DEBIAN_PYTHON_PACKAGE_NAME python3-lumaret)
  set(CPACK_DEBIAN_PYTHON_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PYTHON_PACKAGE_SOURCE lumaret)
  set(CPACK_DEBIAN_PYTHON_PACKAGE_SECTION python)
  set(CPACK_DEBIAN_PYTHON_PACKAGE_RECOMMENDS "python3-distributed")
  # The module is built for this one version of Python.
  math(EXPR python_next_minor "${Python3_VERSION_MINOR} + 1")
  set(CPACK_DEBIAN_PYTHON_PACKAGE_DEPENDS
      "python3 (>= ${Python3_VERSION_MAJOR}.${Python3_VERSION_MINOR}~), python3 (<< ${Python3_VERSION_MAJOR}.${python_next_minor})")
  set(CPACK_DEBIAN_PYTHON_DESCRIPTION
      "The Python module lumaret converts Amazigh (Berber) text between the Arabic
script, the Latin alphabet with its letters ḍ ḥ ɛ ɣ ṣ ṭ ẓ, and Tifinagh, as
the programs of the package lumaret do: strings, bytes and streams of lines,
with the report of what a conversion lost, on many threads at once.

Its corpus command, python3 -m lumaret.corpus, converts a whole tree of text
files on a Dask cluster (python3-distributed) or on local worker processes.")
  install(FILES ${PROJECT_SOURCE_DIR}/packaging/debian/copyright ${debian_doc}/changelog.gz
          DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/python3-lumaret COMPONENT python)
endif()

include(CPack)
