# Links probe.cpp against the optimiser's layers (util, platform, report,
# optim, io) twice: as it is, which must succeed, and with a call into the
# front end, which must fail on exactly that call.
# Inputs: CXX, SRC, INC, OUT, LIBS (';'-separated archives), FLAGS.
separate_arguments(flags UNIX_COMMAND "${FLAGS}")
file(MAKE_DIRECTORY ${OUT})
set(link -Wl,--start-group ${LIBS} -Wl,--end-group)
execute_process(COMMAND ${CXX} -std=c++20 ${flags} -I${INC} ${SRC} ${link} -o ${OUT}/optim_only
                RESULT_VARIABLE plain ERROR_VARIABLE plain_err OUTPUT_QUIET)
if(NOT plain EQUAL 0)
  message(FATAL_ERROR "a program of the optimiser's layers alone does not link:\n${plain_err}")
endif()
execute_process(COMMAND ${CXX} -std=c++20 ${flags} -DCALL_FRONT_END -I${INC} ${SRC} ${link} -o ${OUT}/calls_front_end
                RESULT_VARIABLE crossing ERROR_VARIABLE crossing_err OUTPUT_QUIET)
if(crossing EQUAL 0)
  message(FATAL_ERROR "a program of the optimiser's layers linked a call into the front end")
endif()
if(NOT crossing_err MATCHES "undefined reference to `vhdl_front_end_reset")
  message(FATAL_ERROR "the front-end call failed for another reason:\n${crossing_err}")
endif()
message(STATUS "the front-end call fails to link, as it must")
