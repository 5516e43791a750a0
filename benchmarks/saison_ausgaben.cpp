// Writes every output of the generated season into a folder, so two builds can be compared:
// the three reports as PDF and as page texts, the RTF protocol, the exchange files written
// for all released events, and the team check's findings.
// Run: saison_ausgaben <folder> [factor]
#include "austauschkontext.h"
#include "database.h"
#include "berichtsdokument.h"
#include "datamodule.h"
#include "ergebnislisten.h"
#include "mannschaftsbildung.h"
#include "rueckmeldung.h"
#include "saison.h"
#include "settings.h"
#include "startdatenausgeben.h"
#include "uebergabeprotokoll.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTextStream>

namespace {

// Joins the lines with LF, adds a trailing LF and writes UTF-8; if the file cannot be opened,
// nothing is written and no error is reported.
void textSchreiben(const QString &pfad, const QStringList &zeilen)
{
    QFile f(pfad);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(zeilen.join(u'\n').toUtf8() + '\n');
}

// Each report is written twice: as a PDF, and as a text file in which each page, numbered from 1,
// begins with a "--- Seite n" line.
void bericht(const QString &ziel, const QString &name, const Berichtsdokument &dok)
{
    dok.alsPdf(ziel + name + QStringLiteral(".pdf"));
    QStringList texte;
    for (int s = 1; s <= dok.seitenzahl(); ++s)
        texte << QStringLiteral("--- Seite %1").arg(s) << dok.texte(s);
    textSchreiben(ziel + name + QStringLiteral(".txt"), texte);
}

} // namespace

int main(int argc, char **argv)
{
    // Falls back to the offscreen platform so the reports render without a display; a platform
    // already set in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc < 2) {
        QTextStream(stderr) << "saison_ausgaben <Ordner> [Faktor]\n";
        // Exit code 2 when the folder argument is missing.
        return 2;
    }
    const QString ziel = QDir(QString::fromLocal8Bit(argv[1])).absolutePath() + u'/';
    QDir().mkpath(ziel);
    // A factor that is missing, zero, negative or not a number becomes 1.
    const int faktor = argc > 2 ? std::max(1, QString::fromLocal8Bit(argv[2]).toInt()) : 1;

    Saison::Umgebung s(Saison::Groesse::mal(faktor));
    TDataModule1 &dm = s.dm();
    Rueckmeldung still;
    // Reports and checks run for events 1 and 2, each selected through AktIdent.
    for (int ident : {1, 2}) {
        dm.AktIdent = ident;
        const QString n = QString::number(ident);
        bericht(ziel, QStringLiteral("ergebniseingabeliste_") + n, Ergebniseingabeliste(dm, still));
        bericht(ziel, QStringLiteral("mannschaftsliste_") + n, Mannschaftsliste(dm, still));
        Uebergabeprotokoll p(dm, still);
        bericht(ziel, QStringLiteral("protokoll_") + n, p.papier());
        // The RTF protocol goes to a separate folder per event, such as rtf_1/.
        dm.settings().SetLaufwerkAus(ziel + QStringLiteral("rtf_") + n + u'/');
        dm.settings().SetLaufwAuswahl(QStringLiteral("J"));
        Uebergabeprotokoll(dm, still).rtf();

        Mannschaftsbildung bildung(dm);
        bildung.pruefen(still);
        QStringList befunde;
        // One line per team entry: its text, two spaces, then the text of its finding.
        for (const ListenEintrag &e : bildung.mannschaften())
            befunde << e.text + QStringLiteral("  ") + e.info.Text;
        textSchreiben(ziel + QStringLiteral("pruefung_") + n + QStringLiteral(".txt"), befunde);
    }
    // Every event released, so the export writes all starts.
    dm.co_Skarbel().ausfuehren(QStringLiteral("UPDATE TALBRIX SET Frei = 'J'"));
    const QString austausch = ziel + QStringLiteral("austausch/");
    QDir().mkpath(austausch);
    // The context is taken from the data module, and only its folder is replaced.
    AustauschKontext k = austauschKontext(dm, nullptr);
    k.ordner = austausch;
    StartdatenAusgeben(k).schreiben(false);
    return 0;
}
