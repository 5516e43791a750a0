/*
 * Passes the data module's connection and settings store on to the shared rules; the
 * open-competitions and start-data overloads also pass its current event, AktIdent, and the sport
 * year from SportjahrLesen.
 */
#include "regelaufrufe.h"

#include "datamodule.h"

void KlasseErmitteln(TDataModule1 &dm, const QString &disziplin, const QString &mitglNr, int ident,
                     const QString &behindert, TKlassen &klassen)
{
    KlasseErmitteln(dm.co_Skarbel(), dm.Einstellungen(), disziplin, mitglNr, ident, behindert, klassen);
}

void OffeneWettbewerbe(TDataModule1 &dm, const QString &mitglNr, Rueckmeldung &rueckmeldung,
                       QList<ListenEintrag> &liste)
{
    // AktIdent and the sport year are taken anew at each call, so a change to either is seen by
    // the next call.
    OffeneWettbewerbe(dm.co_Skarbel(), dm.AktIdent, SportjahrLesen(dm.Einstellungen()), mitglNr, rueckmeldung, liste);
}

UeberarbeitungsBericht StartdatenUeberarbeiten(TDataModule1 &dm, Rueckmeldung &rueckmeldung, const QString &nurMitglNr)
{
    return StartdatenUeberarbeiten(dm.co_Skarbel(), dm.AktIdent, SportjahrLesen(dm.Einstellungen()), rueckmeldung,
                                   nurMitglNr);
}
