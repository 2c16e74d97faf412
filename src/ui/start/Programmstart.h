#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <cstdio>
#include <memory>

namespace velmora {

class DateiFehler;
class Plattform;
class frmHaupt;
class frmInfo;

// The program's start: the about window comes first and alone; its OK unloads it and brings
// up the main window, which loads then.
class Programmstart : public QObject
{
    Q_OBJECT

public:
    // A file from the command line that cannot be read is reported on fehlerausgabe as well,
    // for the script or file manager that passed it.
    explicit Programmstart(Plattform& plattform, std::FILE* fehlerausgabe = stderr);
    ~Programmstart() override;

    void Starte();
    // The file to open once the main window is up, as Open would; given before Starte().
    void OeffneNachDemStart(const QString& pfad) { m_Datei = pfad; }

    // The about window until it is unloaded, then nullptr.
    frmInfo* Info() const;
    // nullptr until OK in the about window.
    frmHaupt* Haupt() const { return m_Haupt.get(); }

private:
    void ZeigeHauptfenster();
    void MeldeUnlesbar(const QString& datei, const DateiFehler& fehler) const;

    Plattform& m_Plattform;
    QPointer<frmInfo> m_Info;
    std::unique_ptr<frmHaupt> m_Haupt;
    QString m_Datei;
    std::FILE* m_Fehlerausgabe;
};

} // namespace velmora
