# Installs the build in BUILD_DIR and checks that the library arrives alone, names the engine's two
# libraries, and has no search path.
set(prefix ${BUILD_DIR}/installed)
file(REMOVE_RECURSE ${prefix})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix}
  COMMAND_ERROR_IS_FATAL ANY)

file(GLOB_RECURSE files ${prefix}/*)
if(NOT files MATCHES "^[^;]*/libSparseArray.so$")
  message(FATAL_ERROR "Installed: ${files}")
endif()

execute_process(COMMAND readelf --dynamic ${files} OUTPUT_VARIABLE dynamic COMMAND_ERROR_IS_FATAL ANY)
if(dynamic MATCHES "RPATH|RUNPATH" OR NOT dynamic MATCHES "\\[libQuorvelRTL_Kernel.so\\]"
    OR NOT dynamic MATCHES "\\[libQuorvelEngine.so\\]")
  message(FATAL_ERROR "${dynamic}")
endif()
