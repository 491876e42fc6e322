# cmake -DSOURCE=DIR -P FaceIncludes.cmake
# The faces (the search window, the command line, the list window) reach
# the data only through the engine: their sources include the engine's,
# the platform layer's, the messages' and their own folder's headers, and
# fails naming the first include of anything else (the search's or the
# address reader's headers).
set(faces window cli list_window)
foreach(face IN LISTS faces)
  file(GLOB sources ${SOURCE}/${face}/*.cpp ${SOURCE}/${face}/*.h)
  foreach(source IN LISTS sources)
    file(STRINGS ${source} includes REGEX "^#include \"")
    foreach(include IN LISTS includes)
      string(REGEX REPLACE "^#include \"([^\"]*)\".*" "\\1" header "${include}")
      if(NOT header MATCHES "^(engine|runtime|messages|print|${face})/")
        message(FATAL_ERROR "${source}: a face includes ${header}; only engine/, runtime/, print/, "
                            "messages/ and ${face}/ may be included")
      endif()
    endforeach()
  endforeach()
endforeach()
message(STATUS "every face includes only the engine, the platform layer, the messages and its own")
