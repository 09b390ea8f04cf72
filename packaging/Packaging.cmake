# What the Debian package adds to the installed program folder: icons in the desktop's theme, the
# AppStream description, the manual page and the Debian documents; and the package itself, which
# scripts/package builds with CPack.
set(SLEEVIT_PACKAGING_DIR ${CMAKE_CURRENT_LIST_DIR})
set(SLEEVIT_PACKAGING_OUT ${CMAKE_BINARY_DIR}/packaging)
set(SLEEVIT_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/sleevit)

foreach(size 16 22 24 48 64 128 256)
    install(FILES resources/icon-${size}.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
            RENAME sleevit.png)
endforeach()
install(FILES resources/icon.png DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/32x32/apps
        RENAME sleevit.png)

# Dates from SOURCE_DATE_EPOCH when it is set, so a rebuild of the same sources is the same.
string(TIMESTAMP SLEEVIT_RELEASE_DATE "%Y-%m-%d" UTC)
string(TIMESTAMP SLEEVIT_CHANGELOG_DATE "%a, %d %b %Y %H:%M:%S +0000" UTC)
configure_file(${SLEEVIT_PACKAGING_DIR}/example.sleevit.Sleevit.metainfo.xml
               ${SLEEVIT_PACKAGING_OUT}/example.sleevit.Sleevit.metainfo.xml @ONLY)
configure_file(${SLEEVIT_PACKAGING_DIR}/changelog.in ${SLEEVIT_PACKAGING_OUT}/changelog @ONLY)
install(FILES ${SLEEVIT_PACKAGING_OUT}/example.sleevit.Sleevit.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# Debian wants these compressed with gzip -9n (no name or time stamp inside).
add_custom_command(
    OUTPUT ${SLEEVIT_PACKAGING_OUT}/changelog.gz ${SLEEVIT_PACKAGING_OUT}/sleevit.1.gz
    COMMAND gzip -9n -c ${SLEEVIT_PACKAGING_OUT}/changelog > ${SLEEVIT_PACKAGING_OUT}/changelog.gz
    COMMAND gzip -9n -c ${SLEEVIT_PACKAGING_DIR}/sleevit.1 > ${SLEEVIT_PACKAGING_OUT}/sleevit.1.gz
    DEPENDS ${SLEEVIT_PACKAGING_OUT}/changelog ${SLEEVIT_PACKAGING_DIR}/sleevit.1
    VERBATIM)
add_custom_target(sleevit_documents ALL
                  DEPENDS ${SLEEVIT_PACKAGING_OUT}/changelog.gz ${SLEEVIT_PACKAGING_OUT}/sleevit.1.gz)
install(FILES ${SLEEVIT_PACKAGING_OUT}/changelog.gz ${SLEEVIT_PACKAGING_DIR}/copyright
        DESTINATION ${SLEEVIT_DOC_DIR})
install(FILES ${SLEEVIT_PACKAGING_OUT}/sleevit.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME sleevit)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_CONTACT "W O R B s <info@sleevit.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "print CD covers, tray cards and disc labels at their exact size")
set(CPACK_PACKAGE_DESCRIPTION
    "Sleevit prints a picture as a CD front insert, a back tray card or a round
disc label at an exact physical size and position on the printer page, so
that a ruler on the printout agrees with the numbers typed in the window.
Two print slots each take a picture and a cover type: JPEG, PNG, GIF, BMP,
TIFF, WebP, HEIC/HEIF or AVIF, printed in its own colours. Five cover types
of your own are kept in the preferences.
A print preview shows the page as it will print, and a printer calibration,
measured once with a ruler on a test sheet, corrects each printer's small
offset and scale. Every user keeps their own settings.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://www.sleevit.example/")
# The libraries come from dpkg-shlibdeps; the window needs Qt's X11 platform plugin, the
# standard dialogs Qt's translations, WebP and TIFF pictures Qt's extra image plugins, and HEIF
# and AVIF pictures libheif, loaded when the first such file is opened: no library link shows
# these.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "qt6-qpa-plugins, qt6-translations-l10n, qt6-image-formats-plugins, libheif1")
# Help > Help opens the help page with the first of xdg-open and sensible-browser found.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils, sensible-utils")
include(CPack)
