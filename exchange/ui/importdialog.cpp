/*
 * Runs Tdl_Import inside Geschuetzt and lends it the main window's feedback when the parent is
 * that window. A missing database or a setup error ends the run early, and the result then stays
 * false.
 */
#include "importdialog.h"

#include "aktionswaechter.h"
#include "datamodule.h"
#include "fehler.h"
#include "hauptfenster.h"
#include "tdl_import.h"

bool ImportDialogAusfuehren(QWidget *parent, int modus)
{
    bool ergebnis = false;
    Geschuetzt(parent, [&] {
        if (!DataModule1)
            throw Fehler(QStringLiteral("Die Datenbank ist nicht geöffnet."));
        // The main window lends its progress bar and hourglass to the long operations.
        auto *haupt = dynamic_cast<Hauptfenster *>(parent);
        Tdl_Import dialog(modus, *DataModule1, haupt ? &haupt->rueckmeldung() : nullptr, parent);
        dialog.FormCreate();
        dialog.exec();
        ergebnis = dialog.ImportErgebnis();
    });
    return ergebnis;
}
