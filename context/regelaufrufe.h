#pragma once

#include "klassenermittlung.h"
#include "offenewettbewerbe.h"
#include "startdatenueberarbeitung.h"

class TDataModule1;

// The shared rules as the forms call them: for the current event, on the program's
// database, with the sport year of the settings store. The rules themselves take all of
// this as parameters and know nothing of the data module.

void KlasseErmitteln(TDataModule1 &dm, const QString &disziplin, const QString &mitglNr, int ident,
                     const QString &behindert, TKlassen &klassen);

void OffeneWettbewerbe(TDataModule1 &dm, const QString &mitglNr, Rueckmeldung &rueckmeldung,
                       QList<ListenEintrag> &liste);

UeberarbeitungsBericht StartdatenUeberarbeiten(TDataModule1 &dm, Rueckmeldung &rueckmeldung,
                                               const QString &nurMitglNr = QString());
