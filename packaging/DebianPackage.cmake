# The Debian package: what `cmake --install` puts under /usr, in one .deb
# named graph2d_<version>_amd64.deb. packaging/build-deb configures a release
# build with the prefix /usr and runs cpack in it.

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME graph2d)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "graph2d developers")
set(CPACK_PACKAGE_CONTACT "graph2d developers <maintainers@graph2d.org>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# Debian ships binaries without their symbol tables.
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${CPACK_PACKAGE_CONTACT}")
set(CPACK_DEBIAN_PACKAGE_SECTION math)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${PROJECT_HOMEPAGE_URL}")
# The synopsis is the line apt shows in a list; CPack puts it first, indents
# the rest and turns empty lines into " ." as the control file needs. The
# same texts are debian/control's; packaging/check-deb compares them.
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "function plotter for y = f(x), parametric and polar curves")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "graph2d draws the graphs of functions of one variable. An expression in x
is typed into a control panel (or one of three prepared ones is picked)
together with the visible range of x and y, the number of straight segments
that approximate the curve, whether the axes are drawn, and the curve colour;
Draw adds the curve to the plane. Curves accumulate until Clear. Parametric
curves x(t), y(t) and polar curves r(t) are drawn the same way, and the
letters k, n, r, s, t, y and z are parameters: a slider changes a value and
the curves follow.

The expression language has numbers, x, pi, the four operations, powers,
brackets and the functions sin, cos, tan, exp, ln, sqrt, sqr, abs, arctan,
arcsin, arccos and the factorial. Errors in the expression and floating-point
faults are reported, never drawn as nonsense.

Every Draw can be undone, and the curves are kept in session files. A table
of values lists a curve's samples, and the analysis finds its zeros, poles,
minima and maxima and its area. The plane is saved as a PNG picture, or the
page as an SVG or PDF picture for documents, and printed, fitted to the paper
or in a true scale.

The package also contains graph2d-render, which makes the same Draws from the
command line without a display and writes the plane as a PNG, SVG or PDF
picture, the samples as a table of numbers, the analysis, or a session file.")

# The libraries the programs link against are read from the binaries by
# dpkg-shlibdeps, so Depends always matches what was built. The Qt platform
# plugins for X11 and for offscreen use come with libqt6gui6 itself. The
# windows' icon is an SVG, which Qt draws through a plugin of libqt6svg6
# that it loads at run time; the programs link libqt6svg6 for the SVG
# pictures they write, so Depends names it already, with its version
# (packaging/check-deb fails a package whose Depends does not).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# When dpkg-shlibdeps is missing CPack only says so and builds a package
# that depends on nothing: packaging/build-deb refuses to start without it,
# and packaging/check-deb refuses a package without the Qt dependencies.

# Qt's own texts (the file and colour dialogs, the print dialog's, the
# buttons of a message box) are in Qt's translations, which the program
# loads for the user's language when they are installed.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n")

include(CPack)

if(GRAPH2D_BUILD_TESTS)
  # The installed desktop data as Debian's tools see it: the build installed
  # into a folder of its own, then checked there. (Registered here, after
  # enable_testing(), since packaging/ is read before it.)
  set(staged ${PROJECT_BINARY_DIR}/packaging/staged)
  add_test(NAME packaging_data
           COMMAND sh -c "rm -rf \"$1\" && \"$2\" --install \"$3\" --prefix \"$1/usr\" >/dev/null && \"$4\" \"$1/usr\" \"$5\""
                   sh ${staged} ${CMAKE_COMMAND} ${PROJECT_BINARY_DIR}
                   ${PROJECT_SOURCE_DIR}/packaging/check-data ${PROJECT_VERSION})
  set_tests_properties(packaging_data PROPERTIES TIMEOUT 120)
endif()
