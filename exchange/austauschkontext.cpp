#include "austauschkontext.h"

#include "datamodule.h"

// Builds the exchange context from the data module's connection, settings store, INI settings,
// exchange folder and club record, with today's date.
AustauschKontext austauschKontext(TDataModule1 &datenmodul, Rueckmeldung *rueckmeldung)
{
    return AustauschKontext{datenmodul.co_Skarbel(), datenmodul.Einstellungen(), datenmodul.settings(),
                            datenmodul.AktLaufwerk,  datenmodul.Vereinsdaten,    rueckmeldung,
                            QDate::currentDate()};
}
