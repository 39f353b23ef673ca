# Runs the sample model generator into a fresh folder and compares every file it writes with
# the committed copy. Called by the test sample_model_current with GENERATOR, COMMITTED and
# SCRATCH set.
file(REMOVE_RECURSE ${SCRATCH})
file(MAKE_DIRECTORY ${SCRATCH})
execute_process(COMMAND ${GENERATOR} ${SCRATCH} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "The sample model generator failed (${status}).")
endif()

file(GLOB generated RELATIVE ${SCRATCH} ${SCRATCH}/*)
list(SORT generated)
if(NOT generated)
    message(FATAL_ERROR "The sample model generator wrote nothing into ${SCRATCH}.")
endif()
set(stale "")
foreach(name ${generated})
    execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${SCRATCH}/${name} ${COMMITTED}/${name}
                    RESULT_VARIABLE differs OUTPUT_QUIET ERROR_QUIET)
    if(NOT differs EQUAL 0)
        list(APPEND stale ${name})
    endif()
endforeach()
if(stale)
    string(REPLACE ";" ", " stale "${stale}")
    message(FATAL_ERROR "The committed sample model is not what the generator makes now "
        "(differs or missing: ${stale}). Regenerate it from the source folder with\n"
        "  cmake --build build --target zqx_sample_model && "
        "build/tools/zqx_sample_model data/Data/System/3D\n"
        "and commit data/Data/System/3D.")
endif()
message(STATUS "The committed sample model is current (${generated}).")
