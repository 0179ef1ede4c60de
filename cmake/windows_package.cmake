# The zip for Windows users, made by `cpack -G ZIP` in the cross build: both
# programs, the library (hyphpat.dll, its import library libhyphpat.dll.a
# and its header hyphpat.h), the bundled US English patterns beside them
# (so hyphtest started in the unpacked folder finds them) with their
# copyright note, the
# programs' licence, and the manuals as plain ASCII text, rendered from the
# man pages on the build host.

find_program(GROFF groff REQUIRED)
file(GLOB manual_pages ${PROJECT_SOURCE_DIR}/man/*.[1-9])
set(manual_texts)
foreach(page ${manual_pages})
  get_filename_component(name ${page} NAME_WE)
  set(text ${PROJECT_BINARY_DIR}/manuals/${name}.txt)
  # No overstriking for bold or underlined words: plain text.
  add_custom_command(OUTPUT ${text}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/manuals
    COMMAND ${GROFF} -man -Tascii -P-cbou ${page} > ${text}
    DEPENDS ${page} VERBATIM)
  list(APPEND manual_texts ${text})
endforeach()
add_custom_target(manual_texts ALL DEPENDS ${manual_texts})

install(TARGETS hyphtest hyphpat RUNTIME DESTINATION .)
install(TARGETS hyphpat_shared RUNTIME DESTINATION . ARCHIVE DESTINATION .)
install(FILES ${PROJECT_SOURCE_DIR}/include/hyphpat.h DESTINATION .)
install(FILES ${PROJECT_SOURCE_DIR}/examples/en-us/txhyphen.dat DESTINATION .)
install(FILES ${PROJECT_SOURCE_DIR}/examples/en-us/README.md DESTINATION . RENAME txhyphen.txt)
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION . RENAME LICENSE.txt)
if(manual_texts)
  install(FILES ${manual_texts} DESTINATION .)
endif()

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_FILE_NAME ${PROJECT_NAME}-${PROJECT_VERSION}-windows-x86_64)
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
set(CPACK_STRIP_FILES ON)
include(CPack)
