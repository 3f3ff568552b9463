# Where the programs, their manual pages and their desktop files go when installed, and the
# Debian package made of them. Included last, once every program target exists.
include(GNUInstallDirs)

# Debian wants manual pages compressed, without a file name or time stamp in the header,
# so that repeated builds give the same package.
function(install_man_page page)
  get_filename_component(name ${page} NAME)
  set(copy ${CMAKE_CURRENT_BINARY_DIR}/man/${name})
  add_custom_command(OUTPUT ${copy}.gz
    COMMAND ${CMAKE_COMMAND} -E copy ${page} ${copy}
    COMMAND gzip -9nf ${copy}
    DEPENDS ${page}
    COMMENT "Compressing the manual page ${name}")
  add_custom_target(man_${name} ALL DEPENDS ${copy}.gz)
  install(FILES ${copy}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endfunction()

install(TARGETS interpolate RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install_man_page(${PROJECT_SOURCE_DIR}/tools/interpolate.1)
if(TARGET interpolation)
  install(TARGETS interpolation RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  # The program finds the module by its path relative to the program (app/CMakeLists.txt).
  install(TARGETS region_watch_gnome LIBRARY DESTINATION ${INTERPOLATION_MODULE_DIR})
  install_man_page(${PROJECT_SOURCE_DIR}/app/desktop/interpolation.1)
endif()

# The licence of every file, in Debian's machine-readable form, where Debian keeps it.
install(FILES ${CMAKE_CURRENT_LIST_DIR}/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})

add_subdirectory(app/desktop)
include(${CMAKE_CURRENT_LIST_DIR}/Package.cmake)
