/*
 * Handlers of the import dialog's event table. zeileZeigen copies the current row of q_Talbrix
 * into the grid selection and the handicap box, and the box writes J or N back into that row. A
 * delete asks first. Closing stores the current row as the current event, both in the settings and
 * in the data module.
 */
#include "tdl_import.h"

#include "datamodule.h"
#include "dataset.h"
#include "datasetmodel.h"
#include "dialoge.h"
#include "fehler.h"
#include "veranstaltungswahl.h"

#include <QCheckBox>
#include <QItemSelectionModel>
#include <QTableView>

// --- Choosing the current event ---

void Tdl_Import::zeileZeigen()
{
    // The flag is true only while the grid and the box are being brought in line with the row.
    m_zeileWirdGezeigt = true;
    // -1 stands for no row, either a closed dataset or a position before the first row. A position
    // past the model's rows also clears the selection.
    const int zeile = q_Talbrix->istOffen() ? q_Talbrix->position() : -1;
    if (zeile >= 0 && zeile < m_talbrixModell->rowCount())
        gr_TALBRIX->selectRow(zeile);
    else
        gr_TALBRIX->clearSelection();
    cb_Behinderung->setEnabled(zeile >= 0);
    cb_Behinderung->setChecked(zeile >= 0 && q_Talbrix->text(QStringLiteral("Behindert")) == QStringLiteral("J"));
    m_zeileWirdGezeigt = false;
}

void Tdl_Import::cb_BehinderungClick(bool an)
{
    // Without a row there is nothing to mark, so the box is put back to match the dataset.
    if (!q_Talbrix->istOffen() || q_Talbrix->position() < 0) {
        zeileZeigen();
        return;
    }
    q_Talbrix->bearbeiten();
    q_Talbrix->setWert(QStringLiteral("Behindert"), an ? QStringLiteral("J") : QStringLiteral("N"));
}

void Tdl_Import::talbrixVorLoeschen(Dataset &ds)
{
    const QString name = ds.text(QStringLiteral("Veranstaltung")).trimmed();
    const QString frage = name.isEmpty()
                              ? QStringLiteral("Möchten Sie diese Veranstaltung löschen?")
                              : QStringLiteral("Möchten Sie die Veranstaltung „%1“ löschen?").arg(name);
    // Answering No throws Abbruch, which ends the delete with the row kept.
    if (!Dialoge::frage(this, frage))
        throw Abbruch();
}

void Tdl_Import::bt_BeendenClick()
{
    // Pending edits, such as a handicap tick, are saved before the row is read.
    q_Talbrix->speichernFallsNoetig();
    // With no row chosen, the default TTalbrix is what gets stored.
    TTalbrix gewaehlt;
    if (q_Talbrix->istOffen() && q_Talbrix->position() >= 0) {
        gewaehlt.Ident = q_Talbrix->ganzzahl(QStringLiteral("Ident"));
        gewaehlt.Behindert = q_Talbrix->text(QStringLiteral("Behindert"));
        gewaehlt.Veranstaltung = q_Talbrix->text(QStringLiteral("Veranstaltung"));
    }
    Veranstaltungswahl::speichern(m_dm.settings(), gewaehlt);
    m_dm.AktIdent = gewaehlt.Ident;
    m_dm.AktBehindert = gewaehlt.Behindert;
    m_dm.AktVeranstaltung = gewaehlt.Veranstaltung;
    m_ergebnis = true;
    accept();
}
