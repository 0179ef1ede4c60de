# What `cmake --install` puts in place under its prefix, and the Debian
# package that `cpack -G DEB` makes of the same: both programs, their manual
# pages (compressed, as Debian keeps them), and the bundled US English
# patterns under share/hyphtest/ with their copyright note; the package's
# lintian overrides only in the package.

include(GNUInstallDirs)
find_program(GZIP gzip REQUIRED)

set(packaging ${PROJECT_SOURCE_DIR}/packaging/debian)
set(compressed ${PROJECT_BINARY_DIR}/compressed)
set(compressed_files)
# -n keeps names and times out, so the same sources give the same bytes.
foreach(source man/hyphtest.1 man/hyphpat.1 packaging/debian/changelog)
  get_filename_component(name ${source} NAME)
  add_custom_command(OUTPUT ${compressed}/${name}.gz
    COMMAND ${CMAKE_COMMAND} -E make_directory ${compressed}
    COMMAND ${GZIP} -9 -n -c ${PROJECT_SOURCE_DIR}/${source} > ${compressed}/${name}.gz
    DEPENDS ${PROJECT_SOURCE_DIR}/${source} VERBATIM)
  list(APPEND compressed_files ${compressed}/${name}.gz)
endforeach()
add_custom_target(compressed_files ALL DEPENDS ${compressed_files})

install(TARGETS hyphtest hyphpat RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${compressed}/hyphtest.1.gz ${compressed}/hyphpat.1.gz
  DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES examples/en-us/txhyphen.dat examples/en-us/README.md
  DESTINATION ${CMAKE_INSTALL_DATADIR}/hyphtest/en-us)
install(FILES ${packaging}/copyright ${compressed}/changelog.gz
  DESTINATION ${CMAKE_INSTALL_DOCDIR})
# Lintian's overrides belong to the Debian package alone, not to a prefix
# of `cmake --install`: their component is left out of a plain install and
# named for the package.
install(FILES ${packaging}/lintian-overrides DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides
  RENAME hyphtest COMPONENT debian_package EXCLUDE_FROM_ALL)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME hyphtest)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "hyphtest developers <maintainers@users.noreply.c-seed-5465efae.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "tester and workbench for TeX hyphenation patterns")
# CPack puts the space in front of each line of the long description.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
  "hyphtest loads a list of TeX hyphenation patterns and answers each word\n"
  "typed with the places where the patterns permit a hyphen. hyphpat checks\n"
  "and converts pattern files, and traces, hyphenates and scores words by the\n"
  "tester's rules and by TeX's own. The US English patterns of plain TeX come\n"
  "with them.")
string(REPLACE ";" "" CPACK_DEBIAN_PACKAGE_DESCRIPTION "${CPACK_DEBIAN_PACKAGE_DESCRIPTION}")
set(CPACK_DEBIAN_PACKAGE_SECTION text)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
# The programs are linked statically: they need no other package.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS OFF)
# One package of everything installed and the package's own component.
set(CPACK_COMPONENTS_ALL Unspecified debian_package)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_GROUPING ALL_COMPONENTS_IN_ONE)
include(CPack)
