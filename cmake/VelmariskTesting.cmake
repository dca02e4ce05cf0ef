# velmarisk_add_test(<name> SOURCES ... LIBS ... [LABELS ...] [ENV ...])
# One Qt Test executable, registered with CTest, run on the offscreen platform.
function(velmarisk_add_test name)
  cmake_parse_arguments(T "" "TIMEOUT" "SOURCES;LIBS;LABELS;ENV" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} velmarisk_testsupport Qt6::Test)
  add_test(NAME ${name} COMMAND ${name})
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 300)
  endif()
  set_tests_properties(${name} PROPERTIES
    TIMEOUT ${T_TIMEOUT}
    LABELS "${T_LABELS}"
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;VELMARISK_SOURCE_DIR=${VELMARISK_SOURCE_DIR};${T_ENV}")
endfunction()
