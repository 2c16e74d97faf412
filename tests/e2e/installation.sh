# Installs the build into a fresh prefix as a user would, checks the layout and the desktop
# entry, starts the installed program through its link on PATH, opens its help with F1, and
# removes everything again with the install manifest.
source "$E2E/lib.sh"
: "${CMAKE:?path of cmake}" "${BAU:?the build folder}"

ZIEL="$ARBEIT/prefix"
"$CMAKE" --install "$BAU" --prefix "$ZIEL" >"$ARBEIT/install.log" ||
    fehler "install failed: $(cat "$ARBEIT/install.log")"
cp "$BAU/install_manifest.txt" "$ARBEIT/manifest"

# The program in a folder of its own with its help file; a link to it on PATH.
PROGRAMM=$(find "$ZIEL" -path '*/velmora/velmora' -type f)
[ -n "$PROGRAMM" ] && [ -x "$PROGRAMM" ] || fehler "no program folder in: $(find "$ZIEL")"
ORDNER=$(dirname "$PROGRAMM")
[ -f "$ORDNER/Velmora.hlp" ] || fehler "no help file beside $PROGRAMM"
cmp -s "$ORDNER/Velmora.hlp" "$E2E/../../resources/Velmora.hlp" || fehler "help file differs"
[ -L "$ZIEL/bin/velmora" ] || fehler "no link $ZIEL/bin/velmora"
[ "$(readlink -f "$ZIEL/bin/velmora")" = "$(readlink -f "$PROGRAMM")" ] ||
    fehler "the link leads to $(readlink -f "$ZIEL/bin/velmora")"

# Desktop entry and icon.
EINTRAG="$ZIEL/share/applications/velmora.desktop"
[ -f "$EINTRAG" ] || fehler "no desktop entry"
desktop-file-validate "$EINTRAG" || fehler "desktop-file-validate rejects $EINTRAG"
grep -qx 'Icon=velmora' "$EINTRAG" || fehler "desktop entry names another icon"
grep -qx "Exec=\"$ZIEL/bin/velmora\" %f" "$EINTRAG" || fehler "Exec line: $(grep ^Exec= "$EINTRAG")"
grep -qx "MimeType=text/plain;application/pgp-encrypted;" "$EINTRAG" ||
    fehler "not text/plain and OpenPGP files in the desktop entry"
grep -q '^Categories=.*Utility;' "$EINTRAG" || fehler "not in Utility"
grep -q '^Name\[de\]=' "$EINTRAG" && grep -q '^Comment\[de\]=' "$EINTRAG" ||
    fehler "no German name or comment"
cmp -s "$ZIEL/share/icons/hicolor/scalable/apps/velmora.svg" "$E2E/../../resources/icons/velmora.svg" ||
    fehler "icon missing in the hicolor theme"

# Man pages and the AppStream metainfo, which must name the installed desktop entry.
for seite in velmora velmora-cli; do
    [ -f "$ZIEL/share/man/man1/$seite.1.gz" ] || fehler "no man page $seite(1)"
done
# Even a tree without metainfo passes, with a remark; so no remark at all is allowed.
appstreamcli validate-tree --pedantic --no-net "$ZIEL" >"$ARBEIT/appstream.log" 2>&1 &&
    ! grep -qE '^[[:space:]]*[EWIP]: ' "$ARBEIT/appstream.log" ||
    fehler "appstreamcli validate-tree: $(cat "$ARBEIT/appstream.log")"

# Start as a file manager's "Open with" does: the link, from another folder, with a file
# named relative to that folder. The about window comes first, then the file opens.
export VELMORA="$ZIEL/bin/velmora"
printf 'Gr\374\337e\r\n' >"$ARBEIT/brief.txt"
starte_velmora_mit brief.txt
# The program found its own folder through the link.
[ "$(readlink -f "/proc/$VELMORA_PID/cwd")" = "$(readlink -f "$ORDNER")" ] ||
    fehler "working folder is $(readlink -f "/proc/$VELMORA_PID/cwd"), expected $ORDNER"

# F1: the help window shows the installed help file, not a complaint that it is missing.
taste F1
warte_auf "the help window" hat_fenster "Velmora - Hilfe"
fokussiere "$(fenster_mit_namen "Velmora - Hilfe")"
taste ctrl+a ctrl+c
HILFE=$(xclip -o -selection clipboard)
UEBERSCHRIFT=$(grep -o '<h2><a name="[0-9]*"></a>[^<]*' "$ORDNER/Velmora.hlp" | head -1 | sed 's/.*>//')
[ -n "$UEBERSCHRIFT" ] || fehler "no heading found in the help file"
grep -qF "$UEBERSCHRIFT" <<<"$HILFE" || fehler "help window shows: $(head -c 300 <<<"$HILFE")"

kill "$VELMORA_PID"
wait "$VELMORA_PID" 2>/dev/null || true

# Uninstall as the README says: every installed file and the link go.
xargs -d '\n' rm <"$ARBEIT/manifest"
REST=$(find "$ZIEL" ! -type d)
[ -z "$REST" ] || fehler "left after uninstall: $REST"

echo "e2e_installation: ok"
