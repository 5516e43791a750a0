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
    Ausgabeergebnis ergebnis;
    {
        Sanduhr sanduhr(rueckmeldung());
        ergebnis = ausgabe.schreiben(cb_Zip->isChecked());
    }
    // Only a complete output closes the dialog: after a failure the officer stays on the
    // page and may choose another folder.
    m_nachAusgabeSchliessen = true;
    rueckmeldung().fortschritt(0);
    QString text = Austauschtexte::AusgabeFertig;
    if (!ergebnis.entfernteArchive.isEmpty())
        text += QStringLiteral("\n\n") + Austauschtexte::AlteArchiveEntfernt(ergebnis.entfernteArchive);
    Dialoge::meldung(this, text);
}
