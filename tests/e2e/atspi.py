#!/usr/bin/python3
"""What a screen reader sees of the running program, through AT-SPI.

    atspi.py PID fenster NAME          waits until a window NAME of the program shows
    atspi.py PID kein-fenster NAME     waits until no window NAME of the program shows
    atspi.py PID lies ROLLE NAME       prints name, text and value of a control, one a line
    atspi.py PID druecke ROLLE NAME    presses a control; fails if the press does not return
    atspi.py PID lage ROLLE NAME       prints "X Y WIDTH HEIGHT" on the screen
    atspi.py PID schrift ROLLE NAME    prints the font size in points of the control's text
    atspi.py PID meldung               prints the text of the message box that shows, if one does
    atspi.py PID fokus                 prints "ROLLE: NAME" of the control that has the focus
    atspi.py PID baum                  prints every object, for looking around

ROLLE is an AT-SPI role name ("push button", "text", "menu item", ...). Waiting lasts up to
10 s; a call into the program that gets no answer within 5 s fails.
"""
import sys
import time

import pyatspi

WARTEZEIT = 10.0
FENSTER_ROLLEN = {"frame", "dialog", "alert", "window", "tool tip"}


class Fehler(Exception):
    pass


def programm(pid):
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        try:
            if app is not None and app.get_process_id() == pid:
                return app
        except Exception:  # an application that went away meanwhile
            continue
    return None


def alle(objekt):
    yield objekt
    for kind in objekt:
        if kind is not None:
            yield from alle(kind)


def zeigt(objekt):
    return objekt.getState().contains(pyatspi.STATE_SHOWING)


def fenster(app, name):
    return [f for f in app if f is not None and f.name == name and zeigt(f)]


def warte(was, bedingung):
    ende = time.monotonic() + WARTEZEIT
    while True:
        try:
            ergebnis = bedingung()
        except Exception:  # the tree changes while it is walked
            ergebnis = None
        if ergebnis:
            return ergebnis
        if time.monotonic() > ende:
            raise Fehler("timed out waiting for " + was)
        time.sleep(0.1)


def steuerelement(pid, rolle, name):
    def suche():
        app = programm(pid)
        if app is None:
            return None
        for objekt in alle(app):
            if objekt.getRoleName() == rolle and objekt.name == name:
                return objekt
        return None

    return warte("%s '%s'" % (rolle, name), suche)


def text_von(objekt):
    try:
        text = objekt.queryText()
    except NotImplementedError:
        return None
    return text.getText(0, -1)


def wert_von(objekt):
    try:
        return objekt.queryValue().currentValue
    except NotImplementedError:
        return None


def schriftgroesse(objekt):
    text = objekt.queryText()
    # Qt reports the attributes of a run of text; the editor holds one font throughout.
    attribute, _, _ = text.getAttributeRun(0, False)
    for eintrag in attribute:
        schluessel, _, wert = eintrag.partition(":")
        if schluessel.strip() in ("size", "font-size"):
            return float(wert.strip().removesuffix("pt"))
    raise Fehler("no font size among " + repr(attribute))


def main(argv):
    pyatspi.setTimeout(5000, 15000)
    pid = int(argv[1])
    befehl = argv[2]
    if befehl == "fenster":
        warte("window '%s'" % argv[3], lambda: fenster(programm(pid), argv[3]))
    elif befehl == "kein-fenster":
        warte("window '%s' to go" % argv[3], lambda: not fenster(programm(pid), argv[3]))
    elif befehl == "lies":
        objekt = steuerelement(pid, argv[3], argv[4])
        print(objekt.name)
        print(text_von(objekt))
        print(wert_von(objekt))
    elif befehl == "druecke":
        objekt = steuerelement(pid, argv[3], argv[4])
        aktion = objekt.queryAction()
        namen = [aktion.getName(i) for i in range(aktion.nActions)]
        if "Press" not in namen:
            raise Fehler("%s '%s' offers no press, only %s" % (argv[3], argv[4], namen))
        try:
            aktion.doAction(namen.index("Press"))
        except Exception as fehler:  # no answer within the timeout: the press hung
            raise Fehler("pressing %s '%s' got no answer: %s" % (argv[3], argv[4], fehler))
    elif befehl == "lage":
        objekt = steuerelement(pid, argv[3], argv[4])
        lage = objekt.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        print(lage.x, lage.y, lage.width, lage.height)
    elif befehl == "schrift":
        print(schriftgroesse(steuerelement(pid, argv[3], argv[4])))
    elif befehl == "meldung":
        for box in programm(pid):
            if box is not None and box.getRoleName() == "alert" and zeigt(box):
                print("\n".join(o.name for o in alle(box) if o.getRoleName() == "label" and o.name))
                return
        raise Fehler("no message box shows")
    elif befehl == "fokus":
        def fokussiert():
            for objekt in alle(programm(pid)):
                if objekt.getState().contains(pyatspi.STATE_FOCUSED):
                    return objekt
            return None

        objekt = warte("a control with the focus", fokussiert)
        print("%s: %s" % (objekt.getRoleName(), objekt.name))
    elif befehl == "baum":
        for objekt in alle(programm(pid)):
            print(objekt.getRoleName(), repr(objekt.name), repr(text_von(objekt)),
                  wert_von(objekt), repr(objekt.description))
    else:
        raise Fehler("unknown command " + befehl)


if __name__ == "__main__":
    try:
        main(sys.argv)
    except Fehler as fehler:
        print("atspi.py: " + str(fehler), file=sys.stderr)
        sys.exit(1)
