# cmake -DSOURCE=FILE -DDESTINATION=FILE -P copy_if_missing.cmake
# Copies SOURCE to DESTINATION only when DESTINATION does not exist yet, so that a file the
# program writes back (the settings file) keeps the user's changes across builds.
if(NOT EXISTS "${DESTINATION}")
    configure_file("${SOURCE}" "${DESTINATION}" COPYONLY)
endif()
