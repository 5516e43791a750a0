#include "programmstart.h"

#include "aktionswaechter.h"
#include "datamodule.h"
#include "dialoge.h"
#include "formulargestalten.h"
#include "hauptform.h"
#include "settings.h"
#include "uebersetzung.h"

Programmstart::Programmstart()
{
    TSettings &settings = Settings();
    m_datenmodul = std::make_unique<TDataModule1>(settings);
    TDataModule1 *const vorher = DataModule1;
    DataModule1 = m_datenmodul.get();
    // A missing database is reported and the start goes on: every later access then
    // reports the engine's error. A database another running program works on is
    // reported, and this program ends.
    bool gesperrt = false;
    Geschuetzt(nullptr, [this, &gesperrt] {
        try {
            m_datenmodul->DataModuleCreate();
        } catch (const DatenbankGesperrt &) {
            gesperrt = true;
            throw;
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
}

Programmstart::~Programmstart()
{
    delete m_haupt.data();
    if (DataModule1 == m_datenmodul.get())
        DataModule1 = nullptr;
    m_datenmodul.reset();
}
