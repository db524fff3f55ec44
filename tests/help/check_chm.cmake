# Lists the pages of the built help file and checks that each calculation has
# its page. Run with -DCHM=<file> -DCHMLS=<chmls>.
execute_process(COMMAND ${CHMLS} list "${CHM}" OUTPUT_VARIABLE listing RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "chmls could not read ${CHM}")
endif()
foreach(page index.html one_cascade_uout.html one_cascade_uin.html two_cascade_uout.html two_cascade_uin.html
             tube_uout.html tube_uin.html messages.html examples.html report.html)
  string(FIND "${listing}" "/${page}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "page ${page} is missing from ${CHM}:\n${listing}")
  endif()
endforeach()
message(STATUS "all pages present")
