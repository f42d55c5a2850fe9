# Runs the contract's program with node and keeps what it writes as contract.js:
#   cmake -DNODE=node -DPROGRAM=page_contract.js -DOUTPUT=contract.js -P page_contract.cmake
execute_process(COMMAND ${NODE} ${PROGRAM} OUTPUT_FILE ${OUTPUT}.new RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} failed: ${result}")
endif()
file(RENAME ${OUTPUT}.new ${OUTPUT})
