# Install rules and the Debian package of the panel: the programs, the services that run them,
# the flash drive's mount, and the sample warning help. Paths are the panel's own: the package
# installs from "/".
#
# Each program adds itself in its own CMakeLists.txt: orvane_install_program(<target>). A
# program with a service of its own brings its unit along.

set(ORVANE_PACKAGING ${CMAKE_CURRENT_LIST_DIR})
set(ORVANE_UNIT_OrvaneDryer orvane-dryer.service)
set(ORVANE_UNIT_BootLoader orvane-bootloader.service)
set(ORVANE_UNIT_CopyOrvaneFiles orvane-copyfiles.service)

function(orvane_install_program target)
  install(TARGETS ${target} RUNTIME DESTINATION usr/bin)
  if(DEFINED ORVANE_UNIT_${target})
    install(FILES ${ORVANE_PACKAGING}/systemd/${ORVANE_UNIT_${target}}
            DESTINATION lib/systemd/system)
  endif()
endfunction()

# A part of a program that only some panels use, loaded when it is switched on (module.h).
function(orvane_add_module name)
  cmake_parse_arguments(M "" "" "LIBS" ${ARGN})
  add_library(${name} MODULE ${M_UNPARSED_ARGUMENTS})
  orvane_warnings(${name})
  set_target_properties(${name} PROPERTIES PREFIX "" LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin
                        CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
  target_link_libraries(${name} PRIVATE ${M_LIBS})
  # Everything it needs is linked in or named: a missing piece fails the build, not the panel.
  # (A sanitizer's runtime comes with the program instead.)
  if(NOT ORVANE_SANITIZE)
    target_link_options(${name} PRIVATE -Wl,--no-undefined)
  endif()
  install(TARGETS ${name} LIBRARY DESTINATION usr/lib/orvane-display/modules)
endfunction()

# What every program on the panel shares.
install(DIRECTORY ${CMAKE_SOURCE_DIR}/resources/WarningBitmaps
        DESTINATION usr/share/orvane-display)
install(FILES ${ORVANE_PACKAGING}/systemd/orvane-handoff.path
              ${ORVANE_PACKAGING}/systemd/orvane-handoff.service
              ${ORVANE_PACKAGING}/systemd/orvane-usb@.service
        DESTINATION lib/systemd/system)
install(FILES ${ORVANE_PACKAGING}/systemd/orvane-display.tmpfiles
        DESTINATION usr/lib/tmpfiles.d RENAME orvane-display.conf)
install(FILES ${ORVANE_PACKAGING}/udev/70-orvane-usb.rules DESTINATION lib/udev/rules.d)
install(FILES ${ORVANE_PACKAGING}/default/orvane-dryer DESTINATION etc/default)
install(PROGRAMS ${ORVANE_PACKAGING}/libexec/orvane-panel-setup
                 ${ORVANE_PACKAGING}/libexec/orvane-request
                 ${ORVANE_PACKAGING}/libexec/orvane-handoff
                 ${ORVANE_PACKAGING}/libexec/orvane-usb-mount
        DESTINATION usr/lib/orvane-display)
install(PROGRAMS ${ORVANE_PACKAGING}/libexec/launchers/Kestrun.exe
                 ${ORVANE_PACKAGING}/libexec/launchers/BootLoader.exe
        DESTINATION usr/lib/orvane-display/launchers)
install(FILES ${CMAKE_SOURCE_DIR}/README.md DESTINATION usr/share/doc/orvane-display)
install(FILES ${ORVANE_PACKAGING}/udev/70-orvane-serial.rules
        DESTINATION usr/share/doc/orvane-display/examples)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME orvane-display)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Orvane")
set(CPACK_PACKAGE_CONTACT "Orvane display team <display@orvane.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Grain dryer touch-panel display, loader and installer")
set(CPACK_PACKAGE_DESCRIPTION
    "The operator's display of the grain dryer (OrvaneDryer), run full screen on the panel's framebuffer by a systemd service, with the board simulator, the node firmware loader and the USB program installer.")
set(CPACK_PACKAGING_INSTALL_PREFIX "/")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
# The libraries the programs link are found by dpkg-shlibdeps (the framebuffer platform,
# linuxfb, comes with libqt6gui6 among them); these are loaded at run time only: the GPU
# platform eglfs (libqt6opengl6) and the panel's narrow font (DejaVu Sans Condensed).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "adduser, libqt6opengl6 (>= 6.4), fonts-dejavu-core, fonts-dejavu-extra")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "udev")
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA
    ${ORVANE_PACKAGING}/debian/postinst ${ORVANE_PACKAGING}/debian/prerm
    ${ORVANE_PACKAGING}/debian/postrm ${ORVANE_PACKAGING}/debian/conffiles)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
