# cmake -DOUTPUT=<file> -DCOMMAND=<program;args...> -P WriteCommandOutput.cmake
# Runs the command and writes what it prints to OUTPUT; fails when the command fails. (A build
# step cannot redirect output portably.)
execute_process(COMMAND ${COMMAND} OUTPUT_FILE ${OUTPUT} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  file(REMOVE ${OUTPUT})
  message(FATAL_ERROR "${COMMAND} failed: ${status}")
endif()
