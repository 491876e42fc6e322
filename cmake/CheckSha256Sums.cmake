# cmake -DSUMS=FILE -P CheckSha256Sums.cmake
# Checks every file that FILE lists ("SUM  NAME" lines, as sha256sum writes
# them, names relative to FILE's folder) and fails naming the first that
# differs or is missing.
cmake_path(GET SUMS PARENT_PATH folder)
file(STRINGS ${SUMS} lines)
foreach(line IN LISTS lines)
  if(NOT line MATCHES "^([0-9a-f]+) [ *](.+)$")
    message(FATAL_ERROR "${SUMS}: not a sha256sum line: ${line}")
  endif()
  set(expected ${CMAKE_MATCH_1})
  set(name ${CMAKE_MATCH_2})
  if(NOT EXISTS ${folder}/${name})
    message(FATAL_ERROR "${folder}/${name}: missing (listed in ${SUMS})")
  endif()
  file(SHA256 ${folder}/${name} actual)
  if(NOT actual STREQUAL expected)
    message(FATAL_ERROR "${folder}/${name}: SHA-256 ${actual}, where ${SUMS} says ${expected}")
  endif()
endforeach()
