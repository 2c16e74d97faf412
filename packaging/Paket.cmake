# The Debian package, built by CPack from the same install rules as `cmake --install`, so both
# routes put the same files in the same places. An upstream project keeps no debian/ folder:
# that belongs to a distribution's maintainer, and dpkg-buildpackage would build in the source
# tree and drop its results beside it.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME velmora)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Velmora-Entwickler")
set(CPACK_PACKAGE_CONTACT "Velmora developers <maintainers@users.noreply.c-seed-07e2a183.example>")
# The install scripts see the final prefix /usr (the desktop entry names /usr/bin/velmora) and
# write below DESTDIR.
set(CPACK_SET_DESTDIR ON)
set(CPACK_INSTALL_PREFIX /usr)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Loaded at run time, so no library dependency names them: the SVG icon and image plugins (empty
# buttons without them) and Qt's German translations ("Abbrechen", "Ja", "Nein").
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6svg6, qt6-translations-l10n")
# Wayland sessions run natively with the plugin and through XWayland without it; Liberation
# gives "MS Sans Serif" and "Times New Roman" their metric twins and the URW fonts a script face
# for "Sherrif Script DB"; Symbola draws the editor's stand-ins for a lone CR or LF. OpenPGP
# files need gpg and its agent; the passphrase is asked in Velmora's own dialog (loopback), so
# no graphical pinentry is recommended. GpgME's library itself comes through shlibdeps.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS
    "qt6-wayland, fonts-liberation, fonts-urw-base35, fonts-symbola, gnupg")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Texte mit einem Schlüsselwort ver- und entschlüsseln")
# CPack puts the summary in front as the synopsis line; lines stay as written (at most 80
# characters for lintian), an empty line separates paragraphs.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
"Velmora macht einen Text unlesbar und wieder lesbar. Sie schreiben einen Text
oder öffnen eine Textdatei, geben ein Schlüsselwort aus bis zu zehn Buchstaben
ein, wählen einen Zusatzschlüssel und ver- oder entschlüsseln den ganzen Text
auf einmal. Das Ergebnis können Sie speichern, drucken oder löschen.

Das Befehlszeilenwerkzeug velmora-cli ver- und entschlüsselt Dateien und
Datenströme Byte für Byte genauso.

Die Verschlüsselung verbirgt einen Text nur vor flüchtigen Blicken; vor
jemandem, der ihn entschlüsseln will, schützt sie ihn nicht. Wirklich
geschützt wird ein Text als OpenPGP-Datei: Velmora öffnet und speichert sie
mit GnuPG, und jedes OpenPGP-Programm kann sie lesen.")
include(CPack)
