#include "programmstart.h"

#include "aktionswaechter.h"
#include "datamodule.h"
#include "hauptform.h"
#include "settings.h"

Programmstart::Programmstart()
{
    TSettings &settings = Settings();
    m_datenmodul = std::make_unique<TDataModule1>(settings);
    DataModule1 = m_datenmodul.get();
    // A missing database is reported and the start goes on: every later access then
    // reports the engine's error.
    Geschuetzt(nullptr, [this] { m_datenmodul->DataModuleCreate(); });
    m_haupt = new THauptForm;
    m_haupt->show();
    Geschuetzt(m_haupt, [this] { m_haupt->OptionenFormAnlegen(); });
}

Programmstart::~Programmstart()
{
    delete m_haupt.data();
    DataModule1 = nullptr;
    m_datenmodul.reset();
}
