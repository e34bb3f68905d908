# Fails when a .ts file is out of date with the sources (lupdate would
# change it) or holds a text without its translation.
# cmake -DLUPDATE=<lupdate> -DSOURCE_DIR=<source tree> -DWORK_DIR=<scratch> -P CheckTranslations.cmake
include(${CMAKE_CURRENT_LIST_DIR}/Translations.cmake)
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})
set(failed FALSE)
foreach(ts ${GRAPH2D_TS_FILES})
  get_filename_component(name ${ts} NAME)
  set(copy ${WORK_DIR}/${name})
  file(COPY_FILE ${SOURCE_DIR}/${ts} ${copy})
  execute_process(
    COMMAND ${LUPDATE} ${GRAPH2D_LUPDATE_OPTIONS} ${GRAPH2D_TRANSLATED_SOURCES} -ts ${copy}
    WORKING_DIRECTORY ${SOURCE_DIR}
    RESULT_VARIABLE status
    OUTPUT_VARIABLE output
    ERROR_VARIABLE output)
  if(NOT status EQUAL 0)
    message(SEND_ERROR "lupdate failed on ${ts}:\n${output}")
    set(failed TRUE)
    continue()
  endif()
  file(READ ${SOURCE_DIR}/${ts} committed)
  file(READ ${copy} updated)
  if(NOT committed STREQUAL updated)
    message(SEND_ERROR
      "${ts} is out of date with the sources; update it with\n"
      "  cmake --build build/dev --target update_translations\n"
      "and translate what it marks unfinished.")
    execute_process(COMMAND diff -u ${SOURCE_DIR}/${ts} ${copy})
    set(failed TRUE)
  endif()
  string(REGEX MATCHALL "<source>[^<]*</source>[ \t\r\n]*(<oldsource>[^<]*</oldsource>[ \t\r\n]*)?(<comment>[^<]*</comment>[ \t\r\n]*)?<translation type=\"unfinished\"" unfinished "${updated}")
  list(LENGTH unfinished count)
  if(count GREATER 0)
    message(SEND_ERROR "${ts} has ${count} text(s) without a finished translation:")
    foreach(entry ${unfinished})
      string(REGEX REPLACE "</source>.*" "" entry "${entry}")
      string(REPLACE "<source>" "  " entry "${entry}")
      message("${entry}")
    endforeach()
    set(failed TRUE)
  endif()
endforeach()
if(failed)
  message(FATAL_ERROR "The translations need work.")
endif()
