#pragma once

#include "database.h"
#include "datamodule.h"
#include "hauptform.h"
#include "inidatei.h"
#include "settings.h"
#include "testumgebung.h"

#include <QCoreApplication>
#include <QPointer>
#include <memory>

// A temporary program folder with the delivered database, an INI file the test fills, and
// the data module and main window started on it as the program start does.
class ShellUmgebung
{
public:
    TestUmgebung ordner;

    ~ShellUmgebung() { beenden(); }

    IniDatei ini() const { return IniDatei(ordner.datei(QStringLiteral("SKARBEL.INI"))); }

    // Runs a statement on the database before the start.
    void sql(const QString &anweisung, const QVariantList &werte = {}) const
    {
        Database db(QStringLiteral("shellumgebung_vorbereiten"));
        ordner.oeffnen(db);
        db.ausfuehren(anweisung, werte);
    }

    void verein(const QString &nr, const QString &abkuerzung, const QString &name) const
    {
        sql(QStringLiteral("INSERT INTO VEREIN (VereinNr, Titel, Abkuerzung, Name) VALUES (?, '', ?, ?)"),
            {nr, abkuerzung, name});
    }

    void sportjahr(int jahr) const
    {
        sql(QStringLiteral("INSERT INTO EINSTELLUNGEN (PROGRAMM, BENUTZER, BEREICH, NAME, WERT) "
                           "VALUES ('TALBRIX', 'alle Benutzer', 'Verband', 'Sportjahr', ?)"),
            {QString::number(jahr)});
    }

    // The data module (its creation errors reach the caller) and the main window.
    THauptForm *starten(bool zeigen = true)
    {
        datenmodul = std::make_unique<TDataModule1>(Settings(), QStringLiteral("shellumgebung"));
        DataModule1 = datenmodul.get();
        try {
            datenmodul->DataModuleCreate();
        } catch (...) {
            fehlerBeimStart = true;
        }
        haupt = new THauptForm;
        if (zeigen)
            haupt->show();
        return haupt;
    }

    void beenden()
    {
        delete haupt.data();
        // Forms closed with deleteLater go now, before the data module.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        DataModule1 = nullptr;
        datenmodul.reset();
    }

    // Lets the forms closed meanwhile go away.
    static void aufraeumen() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    std::unique_ptr<TDataModule1> datenmodul;
    QPointer<THauptForm> haupt;
    bool fehlerBeimStart = false;
};
