#include "programmstart.h"

#include "aktionswaechter.h"
#include "datamodule.h"
#include "dialoge.h"
#include "formulargestalten.h"
#include "hauptform.h"
#include "programmordner.h"
#include "programmsymbol.h"
#include "settings.h"
#include "textbereinigung.h"
#include "uebersetzung.h"

QString Programmstart::uebernahmeFrage(const DatenbankAufAnderemRechner &f)
{
    if (f.gleicherName())
        // Not this computer: a copy of its system, or a cloned disk, that runs under its name.
        return QStringLiteral("%1\n\n"
                              "Dieser Rechner heißt ebenfalls %2, hat aber eine andere Maschinenkennung: Die "
                              "Sperrdatei wurde auf einem anderen Rechner desselben Namens geschrieben, etwa auf "
                              "einer Kopie dieses Systems oder mit einer geklonten Festplatte. Von hier aus ist nicht "
                              "zu erkennen, ob das Programm dort noch läuft. Wurde jener Rechner ausgeschaltet, "
                              "während das Programm lief, blieb die Sperrdatei zurück.\n\n"
                              "Ist das Programm (Prozess %3) auf jenem anderen Rechner namens %2 beendet? Mit „Ja“ "
                              "übernimmt dieses Programm die Datenbank und die Sperrdatei „%4“; mit „Nein“ endet es.\n"
                              "Arbeiten zwei Programme zugleich an der Datenbank, können Daten verloren gehen.")
            .arg(f.meldung(), zitiert(f.rechner()), f.prozess(), f.sperrdatei());
    return QStringLiteral("%1\n\n"
                          "Von hier aus ist nicht zu erkennen, ob das Programm auf dem Rechner %2 noch läuft. "
                          "Wurde jener Rechner ausgeschaltet, während das Programm lief, blieb die Sperrdatei "
                          "zurück.\n\n"
                          "Ist das Programm (Prozess %3) auf dem Rechner %2 beendet? Mit „Ja“ übernimmt dieses "
                          "Programm die Datenbank und die Sperrdatei „%4“; mit „Nein“ endet es.\n"
                          "Arbeiten zwei Programme zugleich an der Datenbank, können Daten verloren gehen.")
        .arg(f.meldung(), zitiert(f.rechner()), f.prozess(), f.sperrdatei());
}

Programmstart::Programmstart()
{
    // Without its folder the program can keep neither settings nor data: one message, and
    // it ends.
    if (!Geschuetzt(nullptr, [] { Programmordner::pfad(); }))
        return;
    TSettings &settings = Settings();
    m_datenmodul = std::make_unique<TDataModule1>(settings);
    TDataModule1 *const vorher = DataModule1;
    DataModule1 = m_datenmodul.get();
    // A missing database is reported and the start goes on: every later access then
    // reports the engine's error. A database another running program works on is
    // reported, and this program ends. A lock file of another computer whose locks are
    // free here: the officer says whether its program has ended there.
    bool gesperrt = false;
    Geschuetzt(nullptr, [this, &gesperrt] {
        for (;;) {
            try {
                m_datenmodul->DataModuleCreate();
                return;
            } catch (const DatenbankAufAnderemRechner &f) {
                if (!Dialoge::frageNeinVorgewaehlt(nullptr, uebernahmeFrage(f), Dialoge::titel())) {
                    gesperrt = true;
                    return;
                }
                m_datenmodul->SperreUebernehmen(f.sperrdatei());
            } catch (const DatenbankGesperrt &) {
                gesperrt = true;
                throw;
            }
        }
    });
    if (gesperrt) {
        DataModule1 = vorher;
        m_datenmodul.reset();
        return;
    }
    m_haupt = new THauptForm;
    m_haupt->show();
    if (!m_datenmodul->Sperrhinweis().isEmpty())
        Dialoge::warnung(m_haupt, m_datenmodul->Sperrhinweis());
    Geschuetzt(m_haupt, [this] { m_haupt->OptionenFormAnlegen(); });
}

void Programmstart::anwendungEinrichten(QCoreApplication &anwendung)
{
    DeutscheFormateSetzen();
    DeutscheUebersetzungLaden(anwendung);
    SchriftSetzen();
    Programmsymbol::setzen();
}

Programmstart::~Programmstart()
{
    delete m_haupt.data();
    if (DataModule1 == m_datenmodul.get())
        DataModule1 = nullptr;
    m_datenmodul.reset();
}
