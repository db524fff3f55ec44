cmake_minimum_required(VERSION 3.25)
# The core's folders depend on each other one way only:
#   numbers → calc → design → spice → report → files, parts
# (text stands alone), and the windows' shared code sees no particular
# window. Every quoted include of a folder is read and its first path
# segment checked against what the folder may see; one include against the
# direction fails. Run as
#   cmake -DCORE=<src/core> [-DUI=<src/ui>] [-DSTAMP=<file>] -P check_layers.cmake
# STAMP is touched when all is well (the build runs the check that way).
if(NOT CORE)
  message(FATAL_ERROR "CORE not given")
endif()
get_filename_component(CORE "${CORE}" ABSOLUTE)
if(UI)
  get_filename_component(UI "${UI}" ABSOLUTE)
endif()

# What each folder may include besides itself; "velmora" is the generated
# configuration header.
set(sees_numbers velmora)
set(sees_calc ${sees_numbers} numbers)
set(sees_design ${sees_calc} calc)
set(sees_spice ${sees_design} design)
set(sees_report ${sees_spice} spice)
set(sees_files ${sees_report} report)
set(sees_parts ${sees_report} report)
set(sees_text)
set(core_folders numbers calc design spice report files parts text)

set(faults "")

# Checks every source of `dir` (named `name` in the messages) against `allowed`.
function(check_folder dir name allowed)
  file(GLOB_RECURSE sources LIST_DIRECTORIES false "${dir}/*.h" "${dir}/*.cpp" "${dir}/*.inc")
  set(found "")
  foreach(source IN LISTS sources)
    file(RELATIVE_PATH shown "${dir}" "${source}")
    file(STRINGS "${source}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
    foreach(line IN LISTS lines)
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]*)\".*$" "\\1" path "${line}")
      if(path MATCHES "(^|/)\\.\\.(/|$)")
        list(APPEND found "${name}/${shown} includes \"${path}\": a path out of its folder")
        continue()
      endif()
      if(NOT path MATCHES "/")
        continue()  # beside the file itself
      endif()
      string(REGEX REPLACE "/.*$" "" top "${path}")
      if(top STREQUAL name OR top IN_LIST allowed)
        continue()
      endif()
      list(JOIN allowed " " allowedText)
      list(APPEND found "${name}/${shown} includes \"${path}\" (${name} may see: ${allowedText})")
    endforeach()
  endforeach()
  set(faults ${faults} ${found} PARENT_SCOPE)
endfunction()

foreach(folder IN LISTS core_folders)
  if(IS_DIRECTORY "${CORE}/${folder}")
    check_folder("${CORE}/${folder}" ${folder} "${sees_${folder}}")
  endif()
endforeach()
# A folder nobody placed in the order is a fault too: it would be unchecked.
file(GLOB entries LIST_DIRECTORIES true RELATIVE "${CORE}" "${CORE}/*")
foreach(entry IN LISTS entries)
  if(IS_DIRECTORY "${CORE}/${entry}" AND NOT entry IN_LIST core_folders)
    list(APPEND faults "${entry}/ is a folder of the core with no place in the order")
  endif()
endforeach()

# The windows' shared code: the core and itself, no particular window (the
# plot windows' module entry puts them together, from its own folder).
if(UI)
  check_folder("${UI}/shared" shared "${core_folders};velmora")
endif()

if(faults)
  list(LENGTH faults count)
  foreach(fault IN LISTS faults)
    message(STATUS "back-include: ${fault}")
  endforeach()
  message(FATAL_ERROR "${count} include(s) against the direction of the layers")
endif()
if(STAMP)
  file(TOUCH "${STAMP}")
endif()
