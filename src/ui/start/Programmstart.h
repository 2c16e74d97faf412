#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <memory>

namespace velmora {

class Plattform;
class frmHaupt;
class frmInfo;

// The program's start: the about window comes first and alone; its OK unloads it and brings
// up the main window, which loads then.
class Programmstart : public QObject
{
    Q_OBJECT

public:
    explicit Programmstart(Plattform& plattform);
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

    Plattform& m_Plattform;
    QPointer<frmInfo> m_Info;
    std::unique_ptr<frmHaupt> m_Haupt;
    QString m_Datei;
};

} // namespace velmora
