# Builds the Debian package as `./build.sh deb` does and checks it with lintian; installs it with
# dpkg and uses what it installed as a user would (the program from its menu entry, the
# command-line tool, the man pages, the metainfo); removes it again and looks for anything left.
# Runs on an Xvfb server of its own (xvfb.sh) as root; the machine's dpkg database is changed for the run's duration.
VELMORA=/usr/bin/velmora
source "$E2E/lib.sh"
: "${QUELLE:?source tree}" "${ORDNER:?build folder for the package}" "${VERSION:?version}"
: "${VELMORA_CLI_BAU:?velmora-cli of the build under test}"

if [ "$(id -u)" -ne 0 ]; then
    echo "paket: dpkg -i needs root; skipped"
    exit 77
fi
if dpkg-query -W -f='${Status}\n' velmora 2>/dev/null | grep -q ' installed$'; then
    echo "paket: a velmora package is installed on this machine; skipped rather than removing it"
    exit 77
fi

# Another dpkg or apt run holds the lock for a while; wait for it instead of failing.
dpkg_mit_sperre() { # dpkg arguments...
    local ausgabe
    for _ in $(seq 1 600); do
        if ausgabe=$(dpkg "$@" 2>&1); then return 0; fi
        grep -qi 'lock' <<<"$ausgabe" || break
        sleep 0.2
    done
    fehler "dpkg $*: $ausgabe"
}

INSTALLIERT=
entferne_bei_fehler() {
    if [ -n "$INSTALLIERT" ]; then dpkg --purge velmora >/dev/null 2>&1 || true; fi
    raeume_auf
}
trap entferne_bei_fehler EXIT

# Build and package.
"$QUELLE/packaging/release-build.sh" "$ORDNER" >"$ARBEIT/bau.log" 2>&1 ||
    fehler "release build failed: $(tail -40 "$ARBEIT/bau.log")"
rm -f "$ORDNER"/velmora_*.deb
(cd "$ORDNER" && cpack) >"$ARBEIT/cpack.log" 2>&1 || fehler "cpack failed: $(cat "$ARBEIT/cpack.log")"
PAKET="$ORDNER/velmora_${VERSION}_amd64.deb"
[ -f "$PAKET" ] || fehler "no $PAKET; cpack wrote: $(ls "$ORDNER"/*.deb 2>&1)"

# Dependencies: the libraries found by dpkg-shlibdeps plus what Qt loads at run time.
DEPENDS=$(dpkg-deb -f "$PAKET" Depends)
for p in libc6 libqt6core6 libqt6widgets6 libqt6printsupport6 libqt6svg6 qt6-translations-l10n libgpgme11; do
    grep -qE "(^|, )$p( |,|$)" <<<"$DEPENDS" || fehler "Depends lacks $p: $DEPENDS"
done
for p in qt6-wayland gnupg; do
    grep -qE "(^|, )$p( |,|$)" <<<"$(dpkg-deb -f "$PAKET" Recommends)" ||
        fehler "$p not recommended: $(dpkg-deb -f "$PAKET" Recommends)"
done

# Every path below /usr; the paths remembered as they are before the install.
dpkg-deb -c "$PAKET" | awk '{print $6}' | sed 's|^\./|/|; s|/$||' | grep -v '^$' >"$ARBEIT/pfade"
AUSSERHALB=$(grep -v '^/usr\(/\|$\)' "$ARBEIT/pfade" || true)
[ -z "$AUSSERHALB" ] || fehler "package installs outside /usr: $AUSSERHALB"
while read -r pfad; do
    if [ -d "$pfad" ]; then
        echo "$pfad" >>"$ARBEIT/ordner_vorher"
    elif [ -e "$pfad" ] || [ -L "$pfad" ]; then
        echo "paket: $pfad exists before the install; skipped rather than replacing it"
        exit 77
    fi
done <"$ARBEIT/pfade"
touch "$ARBEIT/ordner_vorher"

lintian --fail-on error,warning "$PAKET" >"$ARBEIT/lintian.log" 2>&1 ||
    fehler "lintian: $(cat "$ARBEIT/lintian.log")"

# The package's content as a tree: metainfo, desktop entry and icon belong together.
mkdir "$ARBEIT/inhalt"
dpkg-deb -x "$PAKET" "$ARBEIT/inhalt"
# A tree without metainfo passes too, with a remark; so no remark at all is allowed.
appstreamcli validate-tree --pedantic --no-net "$ARBEIT/inhalt" >"$ARBEIT/baum.log" 2>&1 &&
    ! grep -qE '^[[:space:]]*[EWIP]: ' "$ARBEIT/baum.log" ||
    fehler "appstreamcli validate-tree: $(cat "$ARBEIT/baum.log")"

INSTALLIERT=1
dpkg_mit_sperre -i "$PAKET"
dpkg-query -W -f='${Status}\n' velmora | grep -q ' installed$' || fehler "dpkg -i left velmora not installed"

# The program as the menu entry starts it; the about window comes first.
EINTRAG=/usr/share/applications/velmora.desktop
desktop-file-validate "$EINTRAG" || fehler "desktop-file-validate rejects $EINTRAG"
# The program's path, quoted or not, and at most a file's field code, which without a file
# expands to nothing.
EXEC=$(sed -n 's/^Exec=//p' "$EINTRAG")
[[ "$EXEC" =~ ^\"?([^\" ]+)\"?( %[fFuU])?$ ]] || fehler "Exec line not understood: $EXEC"
BEFEHL=${BASH_REMATCH[1]}
[ "$BEFEHL" = "$VELMORA" ] || fehler "the menu entry starts '$BEFEHL'"
(cd "$ARBEIT" && exec "$BEFEHL") &
VELMORA_PID=$!
warte_auf "the about window" hat_fenster "Velmora - Info"
# Its pictures came through Qt's SVG icon plugin, and Qt's own German texts were loaded: the two
# run-time pieces that no library dependency names.
grep -q '/iconengines/libqsvgicon\.so$' "/proc/$VELMORA_PID/maps" ||
    fehler "the installed program did not load Qt's SVG icon plugin"
grep -q '/qtbase_de\.qm$' "/proc/$VELMORA_PID/maps" ||
    fehler "the installed program did not load Qt's German translation"
# The Release build draws the editor's letters in the text font.
fokussiere "$(fenster_mit_namen "Velmora - Info")"
taste Return
warte_auf "the main window" hat_fenster Velmora
HAUPT=$(fenster_mit_namen Velmora)
fokussiere "$HAUPT"
pruefe_textschrift "Hallo Welt 0123"
kill "$VELMORA_PID"
wait "$VELMORA_PID" 2>/dev/null || true
VELMORA_PID=

# The command-line tool ciphers a small file as the tool of the build under test does, and back.
printf 'Geheim 42, Zeile eins\r\nzweite Zeile: xyz ABC 0789' >"$ARBEIT/klar.txt"
/usr/bin/velmora-cli encrypt --key GEHEIM --letter K "$ARBEIT/klar.txt" "$ARBEIT/geheim.cry" ||
    fehler "velmora-cli encrypt failed"
"$VELMORA_CLI_BAU" encrypt --key GEHEIM --letter K <"$ARBEIT/klar.txt" >"$ARBEIT/erwartet.cry"
cmp -s "$ARBEIT/geheim.cry" "$ARBEIT/erwartet.cry" || fehler "installed velmora-cli ciphers differently"
! cmp -s "$ARBEIT/geheim.cry" "$ARBEIT/klar.txt" || fehler "velmora-cli left the text as it was"
/usr/bin/velmora-cli decrypt --key GEHEIM --letter K <"$ARBEIT/geheim.cry" >"$ARBEIT/zurueck.txt"
cmp -s "$ARBEIT/zurueck.txt" "$ARBEIT/klar.txt" || fehler "decrypting did not give the text back"

# Man pages: found by man, rendered without a warning.
for seite in velmora velmora-cli; do
    man -w -a "$seite" | grep -qx "/usr/share/man/man1/$seite.1.gz" ||
        fehler "man -w $seite finds: $(man -w -a "$seite" 2>&1)"
    WARNUNGEN=$(zcat "/usr/share/man/man1/$seite.1.gz" | groff -k -man -ww -z 2>&1)
    [ -z "$WARNUNGEN" ] || fehler "groff warns about $seite(1): $WARNUNGEN"
done

# The installed metainfo, pedantically valid and about this version.
META=/usr/share/metainfo/de.velmora.velmora.metainfo.xml
appstreamcli validate --pedantic --no-net "$META" >"$ARBEIT/meta.log" 2>&1 ||
    fehler "appstreamcli: $(cat "$ARBEIT/meta.log")"
! grep -qE '^[[:space:]]*[EWIP]: ' "$ARBEIT/meta.log" || fehler "appstreamcli remarks: $(cat "$ARBEIT/meta.log")"
grep -q "<release version=\"$VERSION\"" "$META" || fehler "metainfo names no release $VERSION"

# Removal leaves every file and folder of the package gone, and every folder that was there before.
dpkg_mit_sperre -r velmora
INSTALLIERT=
STATUS=$(dpkg-query -W -f='${Status}' velmora 2>/dev/null || true)
[[ "$STATUS" != *" installed" ]] || fehler "velmora is still installed: $STATUS"
while read -r pfad; do
    if grep -qxF "$pfad" "$ARBEIT/ordner_vorher"; then
        [ -d "$pfad" ] || fehler "removing the package removed $pfad"
    elif [ -e "$pfad" ] || [ -L "$pfad" ]; then
        fehler "left after dpkg -r: $pfad"
    fi
done <"$ARBEIT/pfade"

echo "paket: ok ($PAKET)"
