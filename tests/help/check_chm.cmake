# Lists the pages of the built help file and checks that each calculation and
# each command has its page, that every page the contents and the index name
# and every picture a page shows was compiled in.
# Run with -DCHM=<file> -DCHMLS=<chmls> -DHELP_SOURCE=<help source folder>.
execute_process(COMMAND ${CHMLS} list "${CHM}" OUTPUT_VARIABLE listing RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "chmls could not read ${CHM}")
endif()

set(required
  index.html input.html one_cascade_uout.html one_cascade_uin.html two_cascade_uout.html two_cascade_uin.html
  tube_uout.html tube_uin.html choosing.html examples.html design_check.html synthesis.html spice.html parts.html
  report.html messages.html help_window.html style.css toc.hhc index.hhk)

# Adds to `required` the first group of each match of `pattern` in the files.
function(require_matches pattern)
  foreach(f IN LISTS ARGN)
    file(READ "${f}" text)
    string(REGEX MATCHALL "${pattern}" found "${text}")
    foreach(m IN LISTS found)
      string(REGEX REPLACE "${pattern}" "\\1" entry "${m}")
      list(APPEND required "${entry}")
    endforeach()
  endforeach()
  set(required "${required}" PARENT_SCOPE)
endfunction()

# Pages named by the contents and the index.
require_matches("name=\"Local\" value=\"([^\"#]+)" "${HELP_SOURCE}/toc.hhc" "${HELP_SOURCE}/index.hhk")
# Pictures shown by the pages.
file(GLOB pages "${HELP_SOURCE}/*.html")
require_matches("<img src=\"([^\"]+)\"" ${pages})

list(REMOVE_DUPLICATES required)
foreach(entry IN LISTS required)
  string(FIND "${listing}" "/${entry}\n" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "${entry} is missing from ${CHM}:\n${listing}")
  endif()
endforeach()
list(LENGTH required count)
message(STATUS "all ${count} pages, sitemaps and pictures present")
