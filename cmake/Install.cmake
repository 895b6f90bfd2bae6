# Where an install puts each part. The platform libraries and Oskadel are private to Glyphary: they
# go to a glyphary folder in the library folder (lib/glyphary, or lib/<multiarch>/glyphary under
# /usr as Debian has it) and are found through each binary's run path, never on the system's
# library path. Varelon is started by the session bus alone, so it goes to libexec/glyphary, off the PATH.
include(GNUInstallDirs)
set(GLYPHARY_INSTALL_LIBDIR ${CMAKE_INSTALL_LIBDIR}/glyphary)
set(GLYPHARY_INSTALL_LIBEXECDIR ${CMAKE_INSTALL_LIBEXECDIR}/glyphary)

# glyphary_install_libraries(TARGET...): shared libraries into the private folder; each finds the
# others beside itself.
function(glyphary_install_libraries)
  foreach(target ${ARGN})
    set_target_properties(${target} PROPERTIES INSTALL_RPATH "$ORIGIN")
    install(TARGETS ${target} LIBRARY DESTINATION ${GLYPHARY_INSTALL_LIBDIR})
  endforeach()
endfunction()

# glyphary_install_program(TARGET DESTINATION): a program that finds the private libraries from
# wherever it is installed, relative to itself, so that the tree can be installed under any prefix.
function(glyphary_install_program target destination)
  file(RELATIVE_PATH up /${destination} /${GLYPHARY_INSTALL_LIBDIR})
  set_target_properties(${target} PROPERTIES INSTALL_RPATH "$ORIGIN/${up}")
  install(TARGETS ${target} RUNTIME DESTINATION ${destination})
endfunction()

# glyphary_install_registration(FILE BUILT INSTALLED DESTINATION): installs into DESTINATION the
# registration FILE that the build wrote for its own tree, with the path of the built file BUILT
# replaced by that of the installed one (INSTALLED, relative to the prefix). It is written at install
# time, the only time the final prefix is known (cmake --install --prefix; DESTDIR for a package).
function(glyphary_install_registration file built installed destination)
  install(CODE "set(GLYPHARY_REGISTRATION \"${file}\")
set(GLYPHARY_REGISTRATION_BUILT \"${built}\")
set(GLYPHARY_REGISTRATION_INSTALLED \"${installed}\")
set(GLYPHARY_REGISTRATION_DESTINATION \"${destination}\")")
  install(SCRIPT ${PROJECT_SOURCE_DIR}/cmake/InstallRegistration.cmake)
endfunction()
