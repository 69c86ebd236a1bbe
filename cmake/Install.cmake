# Installation: the two programs, their manual pages and the documents, laid out as Debian lays them out
# (manual pages and changelog compressed with gzip -9n, reproducibly), for `make install` and the package.
include(GNUInstallDirs)

set(KOLVENTA_COMPRESSED ${CMAKE_BINARY_DIR}/compressed)
set(KOLVENTA_COMPRESSED_FILES)
# Compresses `source` (relative to the source tree) to KOLVENTA_COMPRESSED/`name`.gz.
function(kolventa_compress source name)
  set(copy ${KOLVENTA_COMPRESSED}/${name})
  add_custom_command(OUTPUT ${copy}.gz
    COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/${source} ${copy}
    COMMAND gzip -9nf ${copy}
    DEPENDS ${CMAKE_SOURCE_DIR}/${source}
    VERBATIM)
  set(KOLVENTA_COMPRESSED_FILES ${KOLVENTA_COMPRESSED_FILES} ${copy}.gz PARENT_SCOPE)
endfunction()

kolventa_compress(man/kolventa.1 kolventa.1)
kolventa_compress(man/ru/kolventa.1 ru/kolventa.1)
kolventa_compress(man/kolventa-replay.1 kolventa-replay.1)
kolventa_compress(packaging/changelog changelog)
add_custom_target(kolventa_compressed ALL DEPENDS ${KOLVENTA_COMPRESSED_FILES})

if(TARGET kolventa)
  install(TARGETS kolventa RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()
install(TARGETS kolventa-replay RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${KOLVENTA_COMPRESSED}/kolventa.1.gz ${KOLVENTA_COMPRESSED}/kolventa-replay.1.gz
  DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${KOLVENTA_COMPRESSED}/ru/kolventa.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/ru/man1)
install(FILES README.md packaging/copyright ${KOLVENTA_COMPRESSED}/changelog.gz
  DESTINATION ${CMAKE_INSTALL_DOCDIR})

# The pages as man and groff read them, and the packages each target installs (the same for every
# processor).
if(TARGET kolventa AND KOLVENTA_TESTS AND NOT CMAKE_CROSSCOMPILING)
  add_test(NAME install.manpages
    COMMAND sh ${CMAKE_SOURCE_DIR}/tests/install/manpages.sh ${CMAKE_SOURCE_DIR}/man $<TARGET_FILE:kolventa>)
  add_test(NAME install.deps
    COMMAND sh ${CMAKE_SOURCE_DIR}/tests/install/install_deps.sh ${CMAKE_SOURCE_DIR}/scripts/install-deps)
endif()
