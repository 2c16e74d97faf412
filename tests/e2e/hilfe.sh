# Help in a real X window: F1 in the editor opens the help window on the program's help
# file; the menu item "&Inhalt       F1" and F1 in the open help menu open it again; Escape
# closes it and the program goes on.
source "$E2E/lib.sh"

HILFE_NAME="Velmora - Hilfe"

keine_hilfe() { ! hat_fenster "$HILFE_NAME"; }

# The help window's whole text, copied through the clipboard.
hilfe_text() {
    fokussiere "$1"
    taste ctrl+a ctrl+c
    xclip -o -selection clipboard
}

pruefe_hilfe() { # DESCRIPTION
    warte_auf "the help window after $1" hat_fenster "$HILFE_NAME"
    local hilfe text
    hilfe=$(fenster_mit_namen "$HILFE_NAME")
    text=$(hilfe_text "$hilfe")
    grep -q "Velmora macht einen Text unlesbar" <<<"$text" ||
        fehler "after $1 the help window shows: $(head -c 300 <<<"$text")"
    grep -q "Wie sicher ist Velmora" <<<"$text" || fehler "after $1 the help text is cut short"
    # Escape closes it; the main window stays.
    taste Escape
    warte_auf "the help window to close after $1" keine_hilfe
    kill -0 "$VELMORA_PID" || fehler "the program ended after $1"
    hat_fenster Velmora || fehler "the main window went away after $1"
}

starte_velmora
keine_hilfe || fehler "a help window is open at start"

# F1 in the editor.
klicke_in_editor
tippe "Text bleibt"
taste F1
pruefe_hilfe "F1 in the editor"

# The menu item: Alt+H opens the help menu, I runs "&Inhalt       F1".
fokussiere "$HAUPT"
taste alt+h
warte_auf "the help menu" offenes_menue
taste i
pruefe_hilfe "the menu item"

# F1 while the help menu is open.
fokussiere "$HAUPT"
taste alt+h
warte_auf "the help menu" offenes_menue
taste F1
pruefe_hilfe "F1 in the open menu"

# The editor text is untouched by all of it.
[ "$(editor_text)" = "Text bleibt" ] || fehler "editor text changed: $(editor_text)"
