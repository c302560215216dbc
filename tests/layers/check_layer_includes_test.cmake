# The include check on a small tree with one fault of each kind: it must
# fail and name each fault, and only those.
#   cmake -DCHECKER=FILE -DFIXTURE=DIR -P check_layer_includes_test.cmake
cmake_minimum_required(VERSION 3.24)
execute_process(COMMAND ${CMAKE_COMMAND} -DROOT=${FIXTURE} -DGRAPH=${FIXTURE}/graph.txt -P ${CHECKER}
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
set(all "${out}${err}")
set(failed "")
if(rc EQUAL 0)
  string(APPEND failed "the check passed a tree with faults\n")
endif()
foreach(expected
    "low/low.h: includes high/high.h of ds_high, but ds_low builds on: nothing"  # up a layer
    "side/side.cpp: includes low/other.h of ds_low, but ds_side builds on: nothing"  # undeclared, sideways
    "high/high.cpp: includes loose/loose.h, which is in no module"
    "declared cycle: ds_loop_a builds on itself"
    "declared cycle: ds_loop_b builds on itself"
    "5 fault(s) against the declared module dependencies")
  string(FIND "${all}" "${expected}" at)
  if(at EQUAL -1)
    string(APPEND failed "missing: ${expected}\n")
  endif()
endforeach()
foreach(allowed "high/high.cpp: includes low/low.h" "high/high.h: includes low/other.h" "nowhere.h" "low/low.h: includes low/other.h")
  string(FIND "${all}" "${allowed}" at)
  if(NOT at EQUAL -1)
    string(APPEND failed "refused an allowed include: ${allowed}\n")
  endif()
endforeach()
if(failed)
  message(FATAL_ERROR "${failed}--- output:\n${all}")
endif()
message("include check: every fault of the fixture named")
