// A second program for the lock tests: started anew, it shares nothing of the test's own
// bookkeeping and meets only the locks the system holds.
//
//   sperrhalter kennung <datei>       the lock on the file's identity
//   sperrhalter datei <sperrdatei>    the lock file
//   sperrhalter datenbank <ordner>    a data module opening <ordner>/Skarbel.mdb
//
// It prints what it got (the name of the result) on a line of its own and then holds on to
// it until its standard input closes; with --versuch it ends at once.
#include "datamodule.h"
#include "dateisperre.h"
#include "kennungssperre.h"
#include "programmordner.h"
#include "settings.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>
#include <unistd.h>

namespace {

const char *name(Kennungssperre::Ergebnis e)
{
    switch (e) {
    case Kennungssperre::Ergebnis::Gesperrt: return "Gesperrt";
    case Kennungssperre::Ergebnis::Belegt: return "Belegt";
    case Kennungssperre::Ergebnis::NichtMoeglich: return "NichtMoeglich";
    }
    return "?";
}

const char *name(Dateisperre::Ergebnis e)
{
    switch (e) {
    case Dateisperre::Ergebnis::Gesperrt: return "Gesperrt";
    case Dateisperre::Ergebnis::Belegt: return "Belegt";
    case Dateisperre::Ergebnis::AndererRechner: return "AndererRechner";
    case Dateisperre::Ergebnis::KeineSperrdatei: return "KeineSperrdatei";
    case Dateisperre::Ergebnis::KeinSchreibrecht: return "KeinSchreibrecht";
    case Dateisperre::Ergebnis::Fehler: return "Fehler";
    }
    return "?";
}

void warten()
{
    char zeichen;
    while (::read(STDIN_FILENO, &zeichen, 1) > 0) {
    }
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication anwendung(argc, argv);
    const QStringList args = anwendung.arguments();
    if (args.size() < 3)
        return 2;
    const QString art = args[1];
    const QString ziel = args[2];
    const bool versuch = args.contains(QStringLiteral("--versuch"));
    std::string ergebnis;
    std::unique_ptr<Kennungssperre> kennung;
    std::unique_ptr<Dateisperre> datei;
    std::unique_ptr<QTemporaryDir> programmordner;
    std::unique_ptr<TSettings> settings;
    std::unique_ptr<TDataModule1> modul;
    if (art == QStringLiteral("kennung")) {
        kennung = std::make_unique<Kennungssperre>(ziel);
        ergebnis = name(kennung->nehmen());
    } else if (art == QStringLiteral("datei")) {
        datei = std::make_unique<Dateisperre>(ziel);
        ergebnis = name(datei->nehmen());
    } else if (art == QStringLiteral("datenbank")) {
        // Its own program folder, so its settings touch nothing of the test's.
        programmordner = std::make_unique<QTemporaryDir>();
        Programmordner::setzen(programmordner->path());
        settings = std::make_unique<TSettings>(QStringLiteral("SKARBEL"));
        modul = std::make_unique<TDataModule1>(*settings);
        try {
            modul->DatenbankOeffnen(QStringLiteral("Skarbel.mdb"), ziel);
            ergebnis = "Gesperrt";
        } catch (const DatenbankAufAnderemRechner &) {
            ergebnis = "AndererRechner";
        } catch (const DatenbankGesperrt &) {
            ergebnis = "Belegt";
        } catch (const Fehler &f) {
            ergebnis = "Fehler " + f.meldung().toStdString();
        }
    } else {
        return 2;
    }
    std::printf("%s\n", ergebnis.c_str());
    std::fflush(stdout);
    if (!versuch)
        warten();
    return 0;
}
