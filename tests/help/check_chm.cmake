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

# Pages named by the contents and the index.
foreach(sitemap toc.hhc index.hhk)
  file(READ "${HELP_SOURCE}/${sitemap}" text)
  string(REGEX MATCHALL "name=\"Local\" value=\"[^\"#]+" locals "${text}")
  foreach(l IN LISTS locals)
    string(REGEX REPLACE ".*value=\"" "" page "${l}")
    list(APPEND required "${page}")
  endforeach()
endforeach()

# Pictures shown by the pages.
file(GLOB pages "${HELP_SOURCE}/*.html")
foreach(p IN LISTS pages)
  file(READ "${p}" text)
  string(REGEX MATCHALL "<img src=\"[^\"]+\"" images "${text}")
  foreach(i IN LISTS images)
    string(REGEX REPLACE "<img src=\"([^\"]+)\"" "\\1" image "${i}")
    list(APPEND required "${image}")
  endforeach()
endforeach()

list(REMOVE_DUPLICATES required)
foreach(entry IN LISTS required)
  string(FIND "${listing}" "/${entry}\n" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "${entry} is missing from ${CHM}:\n${listing}")
  endif()
endforeach()
list(LENGTH required count)
message(STATUS "all ${count} pages, sitemaps and pictures present")
