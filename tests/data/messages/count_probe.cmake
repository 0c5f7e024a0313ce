# Compiles count_probe.cpp (syntax only) as it is, which must succeed, and
# once per PROBE_* case, each of which must fail for the reason given: a
# message number whose text takes another count of texts than the call
# passes, one the table does not hold, or one not known at compile time.
# Inputs: CXX, SRC, INC.
execute_process(COMMAND ${CXX} -std=c++20 -fsyntax-only -I${INC} ${SRC}
                RESULT_VARIABLE plain ERROR_VARIABLE plain_err OUTPUT_QUIET)
if(NOT plain EQUAL 0)
  message(FATAL_ERROR "the calls with the right counts do not compile:\n${plain_err}")
endif()
set(cases
  "TOO_FEW|message_takes_another_count_of_texts"
  "TOO_MANY|message_takes_another_count_of_texts"
  "WARNING|message_takes_another_count_of_texts"
  "UNKNOWN|message_number_is_not_in_the_message_table"
  "CHOICE|message_takes_another_count_of_texts"
  "RUN_TIME|not usable in a constant expression|is not a constant expression")
foreach(entry ${cases})
  string(REPLACE "|" ";" entry "${entry}")
  list(GET entry 0 name)
  # What follows the name is the reason, as a regular expression: GCC and
  # Clang word the run-time number's error differently.
  list(SUBLIST entry 1 -1 reason)
  list(JOIN reason "|" reason)
  execute_process(COMMAND ${CXX} -std=c++20 -fsyntax-only -DPROBE_${name} -I${INC} ${SRC}
                  RESULT_VARIABLE status ERROR_VARIABLE err OUTPUT_QUIET)
  if(status EQUAL 0)
    message(FATAL_ERROR "case ${name} compiled")
  endif()
  string(REGEX MATCH "${reason}" found "${err}")
  if(NOT found)
    message(FATAL_ERROR "case ${name} failed for another reason than '${reason}':\n${err}")
  endif()
endforeach()
message(STATUS "every wrong call fails to compile, as it must")
