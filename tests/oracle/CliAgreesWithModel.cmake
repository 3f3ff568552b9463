# Feeds model-written requests to the interpolate tool through standard input and holds its
# output to the model's answers, line for line.
# Variables: CASES (oracle_cli_cases), TOOL (interpolate), SEED, COUNT, SEPARATOR, DIR.
file(MAKE_DIRECTORY "${DIR}")
set(requests "${DIR}/requests.tsv")
set(expected "${DIR}/expected.txt")
set(actual "${DIR}/actual.txt")

execute_process(COMMAND "${CASES}" write ${SEED} ${COUNT} "${SEPARATOR}" "${requests}" "${expected}"
                RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "writing the requests failed: ${status}")
endif()

execute_process(COMMAND "${TOOL}" -s "${SEPARATOR}"
                INPUT_FILE "${requests}" OUTPUT_FILE "${actual}" RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "interpolate exited with ${status}")
endif()

execute_process(COMMAND "${CASES}" compare "${requests}" "${expected}" "${actual}"
                RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "interpolate disagrees with the model")
endif()
