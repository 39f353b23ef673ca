# What `cmake --install` and the Debian package put on a machine: the three programs, the
# shipped data (read-only: the program copies the settings file into the user's configuration
# folder on first start), the desktop entry with its icons, and a manual page per program.
# An installed program recognises its layout by <prefix>/share/zqx70 beside <prefix>/bin.
include(GNUInstallDirs)

set(ZQX_SHARE_DIR ${CMAKE_INSTALL_DATADIR}/zqx70)

install(TARGETS zqx70 zqx70me zqx70-sim RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/data/Data DESTINATION ${ZQX_SHARE_DIR})
install(FILES ${CMAKE_SOURCE_DIR}/data/ZaziraDavaroZQX70.ini DESTINATION ${ZQX_SHARE_DIR})
install(FILES ${CMAKE_SOURCE_DIR}/data/desktop/zqx70me.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)

# The icon: the hand-drawn SVG, and PNG sizes drawn from it at build time.
find_program(ZQX_RSVG_CONVERT rsvg-convert REQUIRED)
set(ZQX_ICON_SVG ${CMAKE_SOURCE_DIR}/data/desktop/zqx70me.svg)
set(ZQX_ICON_SIZES 16 24 32 48 64 128 256)
set(ZQX_ICON_PNGS)
foreach(size IN LISTS ZQX_ICON_SIZES)
    set(png ${CMAKE_BINARY_DIR}/icons/${size}x${size}/zqx70me.png)
    add_custom_command(OUTPUT ${png}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/icons/${size}x${size}
        COMMAND ${ZQX_RSVG_CONVERT} -w ${size} -h ${size} -o ${png} ${ZQX_ICON_SVG}
        DEPENDS ${ZQX_ICON_SVG}
        COMMENT "Drawing the ${size}x${size} icon")
    list(APPEND ZQX_ICON_PNGS ${png})
    install(FILES ${png} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
install(FILES ${ZQX_ICON_SVG} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

# Manual pages, compressed as Debian installs them.
find_program(ZQX_GZIP gzip REQUIRED)
set(ZQX_MAN_PAGES)
foreach(program zqx70 zqx70me zqx70-sim)
    set(page ${CMAKE_BINARY_DIR}/man/${program}.1.gz)
    add_custom_command(OUTPUT ${page}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/man
        COMMAND ${ZQX_GZIP} -9nc ${CMAKE_SOURCE_DIR}/docs/man/${program}.1 > ${page}
        DEPENDS ${CMAKE_SOURCE_DIR}/docs/man/${program}.1
        COMMENT "Compressing the manual page of ${program}")
    list(APPEND ZQX_MAN_PAGES ${page})
    install(FILES ${page} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endforeach()

add_custom_target(install_files ALL DEPENDS ${ZQX_ICON_PNGS} ${ZQX_MAN_PAGES})

# The Debian package: `cpack -G DEB` in the build folder. Its dependencies are the packages of
# the shared libraries the programs link (dpkg-shlibdeps), plus Qt's platform plugins, which
# the editor loads at run time and no library link names.
set(CPACK_PACKAGE_NAME zqx70)
set(CPACK_PACKAGE_VENDOR "zqx70 developers")
set(CPACK_PACKAGE_CONTACT "zqx70 developers <zqx70@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "motion editor for a small humanoid robot")
set(CPACK_PACKAGE_DESCRIPTION
    "Edits poses, motions and scenarios of a small humanoid robot, sends them to its board over a serial port and comes with a command-line tool and a simulated board.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
# The programs go in without their debugging information.
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins")
# avrdude writes the project image into the board's flash memory; the font shows the
# Japanese texts.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "avrdude, fonts-ipafont-gothic")
include(CPack)
