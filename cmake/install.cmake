# What `cmake --install` puts in place under its prefix, and the Debian
# packages that `cpack -G DEB` makes of the same, split as Debian splits
# them: hyphtest, both programs with their manual pages (compressed, as
# Debian keeps them) and the bundled US English patterns under
# share/hyphtest/ with their copyright note; libhyphpat1, the shared
# library; libhyphpat-dev, its header, the link to it, the static library,
# the pkg-config file and the CMake package.  Lintian's overrides belong to
# the Debian packages alone, not to a prefix of `cmake --install`: their
# components are left out of a plain install.

include(GNUInstallDirs)
include(CMakePackageConfigHelpers)
find_program(GZIP gzip REQUIRED)
set(CMAKE_INSTALL_DEFAULT_COMPONENT_NAME programs)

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
  RENAME hyphtest COMPONENT programs_package EXCLUDE_FROM_ALL)

# The library.  Shared libraries are not executable, as Debian has them.
install(TARGETS hyphpat_shared hyphpat_static EXPORT hyphpat-targets
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT library
    PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ
    NAMELINK_COMPONENT development
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT development)
install(FILES ${PROJECT_SOURCE_DIR}/include/hyphpat.h DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}
  COMPONENT development)
set(cmake_package_dir ${CMAKE_INSTALL_LIBDIR}/cmake/hyphpat)
install(EXPORT hyphpat-targets NAMESPACE hyphpat:: DESTINATION ${cmake_package_dir}
  COMPONENT development)
configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/hyphpat-config.cmake.in
  ${PROJECT_BINARY_DIR}/hyphpat-config.cmake INSTALL_DESTINATION ${cmake_package_dir})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/hyphpat-config-version.cmake
  VERSION ${PROJECT_VERSION} COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/hyphpat-config.cmake
  ${PROJECT_BINARY_DIR}/hyphpat-config-version.cmake DESTINATION ${cmake_package_dir}
  COMPONENT development)
# The pkg-config file finds the prefix from where it lies, so that one file
# serves every prefix, the Debian package's included.
file(RELATIVE_PATH HYPHPAT_PC_TO_PREFIX /root/${CMAKE_INSTALL_LIBDIR}/pkgconfig /root)
string(REGEX REPLACE "/$" "" HYPHPAT_PC_TO_PREFIX ${HYPHPAT_PC_TO_PREFIX})
configure_file(${PROJECT_SOURCE_DIR}/cmake/hyphpat.pc.in ${PROJECT_BINARY_DIR}/hyphpat.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/hyphpat.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig
  COMPONENT development)
install(FILES ${packaging}/libhyphpat1/lintian-overrides
  DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME libhyphpat${PROJECT_VERSION_MAJOR}
  COMPONENT library_package EXCLUDE_FROM_ALL)
# Each Debian package has its copyright and changelog.
foreach(component library development)
  set(package libhyphpat${PROJECT_VERSION_MAJOR})
  if(component STREQUAL development)
    set(package libhyphpat-dev)
  endif()
  install(FILES ${packaging}/copyright ${compressed}/changelog.gz
    DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${package} COMPONENT ${component})
endforeach()

set(CPACK_GENERATOR DEB)
# One package for each group of components.
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_GROUPING ONE_PER_GROUP)
set(CPACK_COMPONENTS_ALL programs programs_package library library_package development)
set(CPACK_PACKAGE_NAME hyphtest)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "hyphtest developers <maintainers@users.noreply.c-seed-5465efae.example>")
# Each package's description, its summary the first line; CPack puts the
# space in front of each line of the long description.
set(CPACK_DEBIAN_HYPHTEST_DESCRIPTION
  "tester and workbench for TeX hyphenation patterns\n"
  "hyphtest loads a list of TeX hyphenation patterns and answers each word\n"
  "typed with the places where the patterns permit a hyphen. hyphpat generates\n"
  "patterns from a hyphenated word list as patgen does, checks and converts\n"
  "pattern files, and traces, hyphenates and scores words by the tester's\n"
  "rules and by TeX's own. The US English patterns of plain TeX come with\n"
  "them.")
string(REPLACE ";" "" CPACK_DEBIAN_HYPHTEST_DESCRIPTION "${CPACK_DEBIAN_HYPHTEST_DESCRIPTION}")
set(CPACK_DEBIAN_PACKAGE_SECTION text)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# The programs and the shared library; a static library stripped would
# lose its symbols.
set(CPACK_STRIP_FILES ${CMAKE_INSTALL_BINDIR}/hyphtest ${CMAKE_INSTALL_BINDIR}/hyphpat
  ${CMAKE_INSTALL_LIBDIR}/libhyphpat.so.${PROJECT_VERSION})
# The programs are linked statically: they need no other package.
set(CPACK_DEBIAN_HYPHTEST_PACKAGE_NAME hyphtest)
set(CPACK_DEBIAN_HYPHTEST_PACKAGE_SHLIBDEPS OFF)

set(CPACK_DEBIAN_LIBHYPHPAT_PACKAGE_NAME libhyphpat${PROJECT_VERSION_MAJOR})
set(CPACK_DEBIAN_LIBHYPHPAT_PACKAGE_SECTION libs)
set(CPACK_DEBIAN_LIBHYPHPAT_PACKAGE_SHLIBDEPS ON)
# Its shlibs file, and the trigger that runs ldconfig (CPack's own shlibs
# come with maintainer scripts that call it, as Debian no longer does).
set(CPACK_DEBIAN_LIBHYPHPAT_PACKAGE_CONTROL_EXTRA ${packaging}/libhyphpat1/shlibs
  ${packaging}/libhyphpat1/triggers)
set(CPACK_DEBIAN_LIBHYPHPAT_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_LIBHYPHPAT_DESCRIPTION
  "TeX-exact hyphenation library\n"
  "libhyphpat hyphenates words exactly as TeX does with TeX's own patterns:\n"
  "hyph-utf8's pattern lists, TeX sources of patterns and exceptions, and\n"
  "exception lists. A loaded set is read-only and may be used by any number\n"
  "of threads at once.")
string(REPLACE ";" "" CPACK_DEBIAN_LIBHYPHPAT_DESCRIPTION "${CPACK_DEBIAN_LIBHYPHPAT_DESCRIPTION}")

set(CPACK_DEBIAN_LIBHYPHPAT_DEV_PACKAGE_NAME libhyphpat-dev)
set(CPACK_DEBIAN_LIBHYPHPAT_DEV_PACKAGE_SECTION libdevel)
set(CPACK_DEBIAN_LIBHYPHPAT_DEV_PACKAGE_DEPENDS
  "libhyphpat${PROJECT_VERSION_MAJOR} (= ${PROJECT_VERSION})")
set(CPACK_DEBIAN_LIBHYPHPAT_DEV_DESCRIPTION
  "TeX-exact hyphenation library - development files\n"
  "libhyphpat hyphenates words exactly as TeX does with TeX's own patterns.\n"
  "This package holds the C header hyphpat.h, the link to the shared library,\n"
  "the static library, the pkg-config file and the CMake package.")
string(REPLACE ";" "" CPACK_DEBIAN_LIBHYPHPAT_DEV_DESCRIPTION
  "${CPACK_DEBIAN_LIBHYPHPAT_DEV_DESCRIPTION}")
include(CPack)
cpack_add_component_group(hyphtest)
cpack_add_component_group(libhyphpat)
cpack_add_component_group(libhyphpat_dev)
cpack_add_component(programs GROUP hyphtest)
cpack_add_component(programs_package GROUP hyphtest)
cpack_add_component(library GROUP libhyphpat)
cpack_add_component(library_package GROUP libhyphpat)
cpack_add_component(development GROUP libhyphpat_dev)
