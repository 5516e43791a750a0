#include "tdl_import.h"

#include "austauschkontext.h"
#include "austauschtexte.h"
#include "dialoge.h"
#include "fehler.h"
#include "rueckmeldung.h"
#include "sanduhr.h"
#include "startdatenausgeben.h"

#include <QCheckBox>

// --- Writing start data ---

void Tdl_Import::bt_AusgabeClick()
{
    StartdatenAusgeben ausgabe(austauschKontext(m_dm, m_rueckmeldung));
    if (ausgabe.nichtFreigegebeneVorhanden() && !Dialoge::warnfrage(this, Austauschtexte::NichtAlleFehlerfrei))
        throw Abbruch();
    m_nachAusgabeSchliessen = true;
    {
        Sanduhr sanduhr(rueckmeldung());
        ausgabe.schreiben(cb_Zip->isChecked());
    }
    rueckmeldung().fortschritt(0);
    Dialoge::meldung(this, Austauschtexte::AusgabeFertig);
}
