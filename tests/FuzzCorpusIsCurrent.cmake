# Fails when the table files of the fuzzer's seed corpus differ from what write_fuzz_corpus
# writes from the tests' tables now. Other seeds in the folder (inputs the fuzzer once
# found) are left alone. Variables: WRITER, CORPUS, DIR.
file(REMOVE_RECURSE "${DIR}")
execute_process(COMMAND "${WRITER}" "${DIR}" RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "write_fuzz_corpus failed: ${status}")
endif()
file(GLOB expected RELATIVE "${DIR}" "${DIR}/table_*")
file(GLOB present RELATIVE "${CORPUS}" "${CORPUS}/table_*")
list(SORT expected)
list(SORT present)
if(NOT expected STREQUAL present)
  message(FATAL_ERROR "fuzz/corpus holds other table files than the tables give; "
                      "regenerate with: write_fuzz_corpus fuzz/corpus")
endif()
foreach(name IN LISTS expected)
  file(READ "${DIR}/${name}" want HEX)
  file(READ "${CORPUS}/${name}" have HEX)
  if(NOT want STREQUAL have)
    message(FATAL_ERROR "fuzz/corpus/${name} is not what the tables give; "
                        "regenerate with: write_fuzz_corpus fuzz/corpus")
  endif()
endforeach()
