# The Debian package: cpack -G DEB in a build folder makes glyphary_<version>_<arch>.deb of
# everything the install rules install, under /usr. scripts/build-package makes it from a build of
# its own (Debian's hardening flags, no tests) and checks it with lintian, which must report no error
# and no warning. Information tags that remain, and why:
# - hardening-no-fortify-functions on the com, gdi and runtime libraries: they are built with
#   _FORTIFY_SOURCE, but the only C library calls they make (memcpy, memmove, read, strlen) have
#   sizes the compiler cannot know, so there is nothing to fortify; lintian cannot tell.
# The package has no maintainer scripts and no configuration files: the private libraries need no
# ldconfig (their folder is not on the library path), and removing the package leaves nothing.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME glyphary)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR Orvane)
set(CPACK_PACKAGE_CONTACT "Orvane Glyphary maintainers <glyphary@orvane.example>")
set(CPACK_PACKAGE_HOMEPAGE_URL "https://orvane.example/")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "font browser for the fonts of the screen and of each printer")
# The registrations are written at install time with the final prefix in them (InstallRegistration.cmake):
# the package is staged through DESTDIR with the prefix /usr, so that they name /usr and not the
# staging folder.
set(CPACK_SET_DESTDIR ON)
set(CPACK_INSTALL_PREFIX /usr)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${CPACK_PACKAGE_CONTACT}")
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# Below the summary line, which CPack puts first.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Glyphary lists every font face of the screen and of each installed printer in
a tree, one branch per device, and shows a preview of a face at seven sizes, or
of every face of a device, with bold, italic, underline and strikethrough and a
sample sentence of your own. It previews font files that are not installed,
prints the preview, and asks whether a newer version has been published.")
# The libraries come from the binaries (dpkg-shlibdeps; the web engine's entry brings its helper
# process too); the programs that we start do not: the session bus, which starts the update-check
# server, and xdg-open, which opens web addresses.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "default-dbus-session-bus | dbus-session-bus, xdg-utils")
# Qt's own texts (its dialogs and buttons) in the user's language.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n")
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)

include(CPack)
