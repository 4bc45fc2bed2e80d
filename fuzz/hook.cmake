# Adds fuzz/ to the project while the top-level CMakeLists.txt has no LUMARET_FUZZ option of
# its own (fuzz/build.sh passes this file as CMAKE_PROJECT_INCLUDE then).
set(LUMARET_FUZZ ON)
add_subdirectory(${CMAKE_SOURCE_DIR}/fuzz ${CMAKE_BINARY_DIR}/fuzz)
