# Help and version answer in German without a display; a wrong call ends with status 2 and a
# German line that names the culprit, before any window shows.
set -uo pipefail
fehler=0
pruefe() { # name, expected status, expected text, command...
    local name=$1 soll=$2 text=$3
    shift 3
    local ausgabe status
    ausgabe=$("$@" 2>&1)
    status=$?
    if [ "$status" -ne "$soll" ] || [[ "$ausgabe" != *"$text"* ]]; then
        echo "FAIL $name: status $status (expected $soll), output: $ausgabe"
        fehler=1
    else
        echo "ok   $name"
    fi
}
ohne=(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM)
pruefe help 0 "Aufruf: velmora [DATEI]" "${ohne[@]}" "$VELMORA" --help
pruefe version 0 "velmora $VERSION" "${ohne[@]}" "$VELMORA" --version
pruefe unknown 2 "Unbekannte Option „--bunt“" env QT_QPA_PLATFORM=offscreen "$VELMORA" --bunt
pruefe unknown-without-display 2 "Unbekannte Option „--bunt“" "${ohne[@]}" "$VELMORA" --bunt
pruefe help-to-full-device 1 "kann nicht geschrieben werden" sh -c '"$@" >/dev/full' - "${ohne[@]}" "$VELMORA" --help
pruefe version-to-full-device 1 "kann nicht geschrieben werden" sh -c '"$@" >/dev/full' - "${ohne[@]}" "$VELMORA" --version
pruefe two-files 2 "nur eine Datei" env QT_QPA_PLATFORM=offscreen "$VELMORA" a.txt b.txt
exit $fehler
