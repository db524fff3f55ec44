# Runs the form's generator and wraps its JSON as the script the page loads.
#   cmake -DNODE=<node> -DGENERATOR=<velmora_web_form.js> -DOUT=<form.js> -P write_form.cmake
execute_process(COMMAND ${NODE} ${GENERATOR} OUTPUT_VARIABLE form RESULT_VARIABLE rc)
if(NOT rc EQUAL 0 OR form STREQUAL "")
  message(FATAL_ERROR "the form's generator failed: ${rc}")
endif()
file(WRITE ${OUT} "// Written at build time from the core's rows; do not edit.\nwindow.VELMORA_FORM = ${form};\n")
