# The Debian package, made by `cpack -G DEB` in the build directory. Its library
# dependencies are computed from the programs by dpkg-shlibdeps, never written by hand.
# The project has no public home yet, so no address of its own: a package is maintained by
# whoever builds it, named as Debian's tools name them (DEBFULLNAME, DEBEMAIL); without
# those, an address in the reserved .invalid domain says plainly that it reaches no one.
if(DEFINED ENV{DEBFULLNAME} AND DEFINED ENV{DEBEMAIL})
  set(default_maintainer "$ENV{DEBFULLNAME} <$ENV{DEBEMAIL}>")
else()
  set(default_maintainer "The Interpolation developers <maintainers@interpolation.invalid>")
endif()
set(INTERPOLATION_PACKAGE_MAINTAINER "${default_maintainer}"
    CACHE STRING "Maintainer named in the Debian package")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME interpolation)
set(CPACK_PACKAGE_CONTACT "${INTERPOLATION_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "calculator for linear interpolation")
set(CPACK_PACKAGE_DESCRIPTION "\
Type two known points of a straight line and a position X, and the calculator\n\
shows the value of the line at X, with exactly fixed double and extended-precision\n\
arithmetic and the decimal separator of the user's locale. The package holds the\n\
window, interpolation, and the command-line tool interpolate for scripts.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION math)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
if(TARGET interpolation)
  # Qt loads the Wayland platform plugin at run time, so dpkg-shlibdeps cannot see it;
  # without it the window still opens through XWayland.
  set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland, qt6-translations-l10n")
endif()

include(CPack)
