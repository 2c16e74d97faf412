# Without a display the program says so in one German line and ends with status 1,
# instead of Qt's long plugin error.
set -uo pipefail
ausgabe=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$VELMORA" 2>&1)
status=$?
[ "$status" -eq 1 ] || { echo "status $status, expected 1"; exit 1; }
[ "$(printf '%s\n' "$ausgabe" | wc -l)" -eq 1 ] || { echo "more than one line: $ausgabe"; exit 1; }
case "$ausgabe" in
*"Keine grafische Anzeige gefunden"*) echo "ok: $ausgabe" ;;
*) echo "unexpected message: $ausgabe"; exit 1 ;;
esac
