// The officer's actions on a generated season of a big club (5,000 members, 21,900 starts in
// 20 events, 4,262 teams; see saison.h), each timed beside its floor measured in the same run:
// what the action cannot do without (its query, the insert, bare Qt drawing the same PDF, a
// bare window with the same menu, the sqlite3 shell importing the same rows). The argument is
// the size factor; SKARBEL_FAKTOREN (default "1,4") chooses them, e.g. "1,4,16".
//
// Goals: every action under 50 ms, the team check under 200 ms, a report from click to its
// first preview page under 1 s and its PDF at most 1.5x bare Qt, a report's peak memory under
// 150 MB, the start at most 1.5x the bare window, reading at most 3x the shell; at 4x the data
// no action above 4.5x its 1x time.
#include "anwendung.h"
#include "austauschkontext.h"
#include "berichtsabfrage.h"
#include "berichtsdokument.h"
#include "database.h"
#include "datamodule.h"
#include "druckform.h"
#include "fehlerinfo.h"
#include "ergebnislisten.h"
#include "gesamtuebersicht.h"
#include "hauptfenster.h"
#include "hauptform.h"
#include "kemtsettings.h"
#include "mannschaftsbildung.h"
#include "meisterform.h"
#include "meisterschaft.h"
#include "programmordner.h"
#include "programmstart.h"
#include "rueckmeldung.h"
#include "saison.h"
#include "settings.h"
#include "startdateneinlesen.h"
#include "testumgebung.h"
#include "uebergabeprotokoll.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMainWindow>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QPushButton>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>

namespace {

// --- Measuring ---

double sekunden(const std::function<void()> &f)
{
    QElapsedTimer t;
    t.start();
    f();
    return static_cast<double>(t.nsecsElapsed()) / 1e9;
}

// Times the action as the benchmark's figure and the floor beside it (both per iteration).
void messen(benchmark::State &state, const std::function<void()> &aktion, const std::function<void()> &boden,
            const std::function<void()> &danach = {})
{
    double a = 0;
    double b = 0;
    for (auto _ : state) {
        const double s = sekunden(aktion);
        state.SetIterationTime(s);
        a += s;
        b += sekunden(boden);
        if (danach)
            danach();
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["Boden_ms"] = b / n * 1000;
    state.counters["xBoden"] = b > 0 ? a / b : 0;
}

// Peak resident memory since the last reset, in MB (Linux; 0 elsewhere).
void spitzeZuruecksetzen()
{
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly))
        f.write("5");
}

// One line of /proc/self/status ("VmHWM:", "VmRSS:") in MB.
double speicherMb(const QByteArray &schluessel)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &zeile : f.readAll().split('\n')) {
        if (zeile.startsWith(schluessel))
            return zeile.mid(schluessel.size()).trimmed().split(' ').value(0).toDouble() / 1024;
    }
    return 0;
}

double spitzeMb()
{
    return speicherMb("VmHWM:");
}

double aktuellMb()
{
    return speicherMb("VmRSS:");
}

void ereignisse()
{
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// --- The season, one size at a time ---

std::unique_ptr<Saison::Umgebung> g_saison;
int g_faktor = 0;

Saison::Umgebung &saison(int faktor)
{
    if (g_faktor != faktor) {
        g_saison.reset();
        g_saison = std::make_unique<Saison::Umgebung>(Saison::Groesse::mal(faktor));
        g_faktor = faktor;
    }
    DataModule1 = &g_saison->dm();
    g_saison->dm().AktIdent = 1;
    return *g_saison;
}

// The main window's status bar and progress bar, without its message boxes (a notice would
// wait for a click).
class Fenster : public Hauptfenster, public Rueckmeldung
{
public:
    Fenster() : haupt(std::make_unique<THauptForm>()) { haupt->show(); ereignisse(); }
    ~Fenster() override
    {
        haupt.reset();
        ereignisse();
    }
    Rueckmeldung &rueckmeldung() override { return *this; }
    void statusText(const QString &text) override { haupt->rueckmeldung().statusText(text); }
    void fortschritt(int prozent) override { haupt->rueckmeldung().fortschritt(prozent); }

    std::unique_ptr<THauptForm> haupt;
};

// --- Rows of the table ---

void MannschaftenPruefen(benchmark::State &state)
{
    Saison::Umgebung &s = saison(static_cast<int>(state.range(0)));
    Fenster fenster;
    Mannschaftsbildung bildung(s.dm());
    Rueckmeldung still;
    messen(state, [&] { bildung.pruefen(fenster); }, [&] { bildung.pruefen(still); });
}

// Click on a report button of the print form until the first preview page is painted.
void bericht(benchmark::State &state, QPushButton *TDruckForm::*knopf, const std::function<void()> &boden)
{
    saison(static_cast<int>(state.range(0)));
    Fenster fenster;
    auto *form = new TDruckForm(fenster);
    form->resize(1000, 800);
    form->show();
    ereignisse();
    double spitze = 0;
    const auto klicken = [&] {
        const double vorher = aktuellMb();
        spitzeZuruecksetzen();
        (form->*knopf)->click();
        ereignisse();
        spitze = std::max(spitze, spitzeMb() - vorher);
    };
    // One click before the timed ones, so every size is timed on a repeated click: otherwise
    // a size whose single click already lasts the minimum time would be timed on the form's
    // first click alone (memory the program never held before) and the smaller sizes on later
    // ones, and their ratio would compare the two. The peak memory counts the first click too,
    // and its time is shown on its own (Erster_ms): the wait of the officer's first report.
    const double erster = sekunden(klicken);
    messen(state, klicken, boden);
    state.counters["Erster_ms"] = erster * 1000;
    state.counters["Seiten"] = form->dokument() ? form->dokument()->seitenzahl() : 0;
    state.counters["Spitze_MB"] = spitze;
    delete form;
    ereignisse();
}

void Uebergabeprotokoll_Vorschau(benchmark::State &state)
{
    // The floor: the protocol's queries (teams, then starts by member), read as it reads them.
    bericht(state, &TDruckForm::bt_Einzel, [] {
        qsizetype zeilen = 0;
        Rueckmeldung still;
        for (const QString &ordnung : {QStringLiteral(" ORDER BY E.MDisziplin,E.MKlasse,E.MannschNr"),
                                       QStringLiteral(" ORDER BY M.Name COLLATE DEUTSCH,M.Vorname COLLATE DEUTSCH,E.Disziplin")})
            Berichtsabfrage::lesen(DataModule1->co_Skarbel(), DataModule1->AktIdent, ordnung, still,
                                   [&zeilen](const Berichtszeile &) { ++zeilen; });
        benchmark::DoNotOptimize(zeilen);
    });
}

void Ergebniseingabeliste_Vorschau(benchmark::State &state)
{
    // The floor: the list's query.
    bericht(state, &TDruckForm::bt_EEingabe, [] {
        benchmark::DoNotOptimize(Berichtsabfrage::lesen(DataModule1->co_Skarbel(), DataModule1->AktIdent, QString()).size());
    });
}

void Mannschaftsliste_Vorschau(benchmark::State &state)
{
    // The floor: the list's two queries (the starts in teams, then the single starters).
    bericht(state, &TDruckForm::bt_MErgebnis, [] {
        Database &db = DataModule1->co_Skarbel();
        const int ident = DataModule1->AktIdent;
        benchmark::DoNotOptimize(
            Berichtsabfrage::lesen(db, ident, QStringLiteral(" AND E.MDisziplin <> '' ORDER BY E.MDisziplin,E.MKlasse,E.MannschNr,E.Ergebnis DESC")).size()
            + Berichtsabfrage::lesen(db, ident, QStringLiteral(" AND (E.MDisziplin = '' OR E.Disziplin IS NULL) AND (E.Abmeldung = 'N' OR E.Abmeldung IS NULL)"
                                                               " ORDER BY E.Disziplin,E.EKlasse,M.Name COLLATE DEUTSCH,M.Vorname COLLATE DEUTSCH")).size());
    });
}

// Bare Qt drawing the same pages: every text and line straight onto a PDF writer.
void bloesPdf(const Berichtsdokument &dok, const QString &pfad)
{
    QPdfWriter pdf(pfad);
    pdf.setPageSize(QPageSize(QPageSize::A4));
    pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
    QPainter p(&pdf);
    const double proCm = pdf.logicalDpiX() / 2.54;
    Schrift letzte;
    bool erste = true;
    p.setFont(letzte.qfont());
    for (int s = 0; s < dok.seitenzahl(); ++s) {
        if (s > 0)
            pdf.newPage();
        const Seite &seite = dok.seiten.at(s);
        for (const Strich &l : seite.linien)
            p.drawLine(QLineF(l.linie.p1() * proCm, l.linie.p2() * proCm));
        for (const Element &e : seite.texte) {
            if (erste || !(e.schrift == letzte)) {
                p.setFont(e.schrift.qfont());
                letzte = e.schrift;
                erste = false;
            }
            p.drawText(QPointF(e.a.x() * proCm, e.a.y() * proCm), e.text);
        }
    }
}

void Ergebniseingabeliste_Pdf(benchmark::State &state)
{
    saison(static_cast<int>(state.range(0)));
    Rueckmeldung still;
    QTemporaryDir ordner;
    const Berichtsdokument dok = Ergebniseingabeliste(*DataModule1, still);
    double spitze = 0;
    messen(
        state,
        [&] {
            const double vorher = aktuellMb();
            spitzeZuruecksetzen();
            dok.alsPdf(ordner.filePath(QStringLiteral("liste.pdf")));
            spitze = std::max(spitze, spitzeMb() - vorher);
        },
        [&] { bloesPdf(dok, ordner.filePath(QStringLiteral("bloss.pdf"))); });
    state.counters["Seiten"] = dok.seitenzahl();
    state.counters["Spitze_MB"] = spitze;
}

// The championship form on the season, shown on a page.
struct Meisterform
{
    Fenster fenster;
    TMeisterForm *form = nullptr;

    explicit Meisterform(const std::function<QWidget *(TMeisterForm &)> &seite)
    {
        form = new TMeisterForm(fenster);
        form->resize(1100, 800);
        form->show();
        form->pc_Meisterschaft->setCurrentWidget(seite(*form));
        ereignisse();
    }
    ~Meisterform()
    {
        delete form;
        ereignisse();
    }
};

// What changes (untimed) before each switch between the overviews.
enum class Aenderung { Keine, Wert, Name };

// Switches between the two overviews, each read once before. Without a change in between a
// page shows the rows it read before; after one it reads what changed again: a start's
// weapon group (its rows keep their places), or a member's name (their rows move).
void uebersichtWechseln(benchmark::State &state, Aenderung aenderung)
{
    saison(static_cast<int>(state.range(0)));
    Meisterform m([](TMeisterForm &f) -> QWidget * { return f.ts_Starts; });
    bool alles = false;
    m.form->pc_Meisterschaft->setCurrentWidget(m.form->ts_Alles);
    m.form->pc_Meisterschaft->setCurrentWidget(m.form->ts_AllesD);
    ereignisse();
    int wert = 0;
    const QString mitglied = DataModule1->co_Skarbel()
                                 .wert(QStringLiteral("SELECT MitglNr FROM ERGEBNIS WHERE Ident = ? ORDER BY rowid"),
                                       {DataModule1->AktIdent})
                                 .toString();
    // The floor: the overview's query, every row read.
    messen(
        state,
        [&] {
            alles = !alles;
            m.form->pc_Meisterschaft->setCurrentWidget(alles ? m.form->ts_Alles : m.form->ts_AllesD);
            ereignisse();
        },
        [&] {
            QSqlQuery q = DataModule1->OeffneAbfrage(
                QStringLiteral("SELECT E.MitglNr,E.Disziplin,E.EKlasse,E.Ergebnis,E.Abmeldung,E.WaffenGrp,M.Name,M.Vorname "
                               "FROM ERGEBNIS E, MITGLIED M WHERE E.MitglNr = M.MitglNr AND E.Ident = ? "
                               "ORDER BY M.Name,M.Vorname,E.Disziplin,E.EKlasse"),
                {DataModule1->AktIdent});
            int n = 0;
            while (q.next())
                n += static_cast<int>(q.value(6).toString().size());
            benchmark::DoNotOptimize(n);
        },
        [&] {
            if (aenderung == Aenderung::Wert)
                DataModule1->FuehreSqlAus(QStringLiteral("UPDATE ERGEBNIS SET WaffenGrp = ? WHERE Ident = ? AND rowid = "
                                                         "(SELECT MIN(rowid) FROM ERGEBNIS WHERE Ident = ?)"),
                                          {QString::number(++wert % 10), DataModule1->AktIdent, DataModule1->AktIdent});
            else if (aenderung == Aenderung::Name)
                DataModule1->FuehreSqlAus(QStringLiteral("UPDATE MITGLIED SET Name = ? WHERE MitglNr = ?"),
                                          {++wert % 2 ? QStringLiteral("Aalbers") : QStringLiteral("Zwilling"), mitglied});
            ereignisse();
        });
}

void UebersichtWechseln(benchmark::State &state)
{
    uebersichtWechseln(state, Aenderung::Keine);
}

void UebersichtNachAenderung(benchmark::State &state)
{
    uebersichtWechseln(state, Aenderung::Wert);
}

void UebersichtNachNamensaenderung(benchmark::State &state)
{
    uebersichtWechseln(state, Aenderung::Name);
}

void UebersichtZelleVerlassen(benchmark::State &state)
{
    saison(static_cast<int>(state.range(0)));
    Meisterform m([](TMeisterForm &f) -> QWidget * { return f.ts_Alles; });
    auto *raster = m.form->ts_Alles->findChild<QAbstractItemView *>();
    QAbstractItemModel *modell = raster->model();
    int zeile = 0;
    int wert = 0;
    QStringList schluessel;
    auto startzeile = [&](int z) { return modell->index(z, 4).data(Qt::UserRole).isValid(); };
    // The floor: the write of the changed cell, through a connection of its own, so the form
    // does not take it for someone else's change of the starts it shows.
    Database boden(QStringLiteral("bench_boden"));
    boden.oeffnen(DataModule1->co_Skarbel().pfad());
    messen(
        state,
        [&] {
            // A start row (one with a result cell that takes text), changed and left.
            while (!startzeile(zeile) || !startzeile(zeile + 1))
                zeile = (zeile + 1) % (modell->rowCount() - 2);
            schluessel = modell->index(zeile, 4).data(Qt::UserRole).value<TFehlerInfo>().Text.split(u'|');
            raster->setCurrentIndex(modell->index(zeile, 6));
            modell->setData(modell->index(zeile, 6), QString::number(++wert % 10), Qt::EditRole);
            raster->setCurrentIndex(modell->index(zeile + 1, 6));
            ereignisse();
            zeile += 2;
        },
        [&] {
            boden.ausfuehren(QStringLiteral("UPDATE ERGEBNIS SET WaffenGrp = ? WHERE Ident = ? AND MitglNr = ? AND Disziplin = ?"),
                             {QString::number(wert % 10), DataModule1->AktIdent, schluessel.value(0), schluessel.value(1)});
        });
}

// The championship registration's rules on the page "Starts".
struct Starts
{
    Rueckmeldung still;
    Meisterschaft m{*DataModule1, still};
    Starts()
    {
        m.setSeite(Meisterschaft::Starts);
        m.oeffnen();
    }
};

void MitgliedWaehlen(benchmark::State &state)
{
    Saison::Umgebung &s = saison(static_cast<int>(state.range(0)));
    Starts st;
    int i = 0;
    QString nr;
    // The floor: the member's starts in the event.
    messen(
        state,
        [&] {
            i = (i + 7919) % s.groesse().mitglieder;
            nr = QStringLiteral("%1").arg(i + 1, 8, 10, QLatin1Char('0'));
            st.m.q_Mitglied().suchen({QStringLiteral("MitglNr")}, {nr});
        },
        [&] {
            QSqlQuery q = DataModule1->OeffneAbfrage(QStringLiteral("SELECT * FROM ERGEBNIS WHERE Ident = ? AND MitglNr = ?"),
                                                     {DataModule1->AktIdent, nr});
            while (q.next())
                benchmark::DoNotOptimize(q.value(0));
        });
}

// The search by name on the page "Starts" once its wait is over: in turn a few members and,
// with the empty text, the whole list.
void SucheStarts(benchmark::State &state)
{
    saison(static_cast<int>(state.range(0)));
    Starts st;
    int i = 0;
    QString muster;
    // The floor: the search's query, every row read.
    messen(
        state,
        [&] {
            const QString text = ++i % 2 ? QStringLiteral("Schä") : QString();
            muster = text + u'%';
            st.m.suchen(text);
        },
        [&] {
            QSqlQuery q = DataModule1->OeffneAbfrage(
                QStringLiteral("SELECT * FROM MITGLIED WHERE Name LIKE ? AND Vorname LIKE ? "
                               "ORDER BY Name COLLATE DEUTSCH, Vorname COLLATE DEUTSCH"),
                {muster, QStringLiteral("%")});
            int n = 0;
            while (q.next())
                n += static_cast<int>(q.value(0).toString().size());
            benchmark::DoNotOptimize(n);
        });
}

// Adds one start through the waiting list of the page "Starts" ("Neuzugänge ausführen") and
// takes it away again the same way.
void NeuzugangAusfuehren(benchmark::State &state)
{
    saison(static_cast<int>(state.range(0)));
    Starts st;
    // A member without a start in the event, so the first open discipline is the one added.
    const QString nr = DataModule1->co_Skarbel()
                           .wert(QStringLiteral("SELECT MitglNr FROM MITGLIED WHERE MitglNr NOT IN "
                                                "(SELECT MitglNr FROM ERGEBNIS WHERE Ident = ?) ORDER BY MitglNr"),
                                 {DataModule1->AktIdent})
                           .toString();
    st.m.q_Mitglied().suchen({QStringLiteral("MitglNr")}, {nr});
    auto liste = [&] {
        try {
            st.m.q_Ergebnis().einfuegen();
        } catch (...) {
        }
    };
    // The floor: the insert and the delete.
    messen(
        state,
        [&] {
            liste();
            st.m.ausfuehren({0});
        },
        [&] {
            Database &db = DataModule1->co_Skarbel();
            Transaktion t(db);
            db.ausfuehren(QStringLiteral("INSERT INTO ERGEBNIS (Ident, MitglNr, Disziplin) VALUES (?, ?, 'XYZ')"),
                          {DataModule1->AktIdent, nr});
            db.ausfuehren(QStringLiteral("DELETE FROM ERGEBNIS WHERE Ident = ? AND MitglNr = ? AND Disziplin = 'XYZ'"),
                          {DataModule1->AktIdent, nr});
            t.bestaetigen();
        },
        [&] {
            // Back to the season as it was: the start goes again.
            try {
                st.m.q_Ergebnis().loeschen();
            } catch (...) {
            }
            st.m.ausfuehren({0});
        });
}

void StartSpeichern(benchmark::State &state)
{
    saison(static_cast<int>(state.range(0)));
    Starts st;
    // A member with a start in event 1.
    const QString nr = DataModule1->co_Skarbel()
                           .wert(QStringLiteral("SELECT MitglNr FROM ERGEBNIS WHERE Ident = ? ORDER BY MitglNr"),
                                 {DataModule1->AktIdent})
                           .toString();
    st.m.q_Mitglied().suchen({QStringLiteral("MitglNr")}, {nr});
    int wert = 0;
    messen(
        state,
        [&] {
            st.m.waffenEingeben(QString::number(++wert % 10));
            st.m.q_Ergebnis().speichern();
        },
        [&] {
            DataModule1->FuehreSqlAus(
                QStringLiteral("UPDATE ERGEBNIS SET WaffenGrp = ? WHERE Ident = ? AND MitglNr = ? AND Disziplin = ?"),
                {QString::number(wert % 10), DataModule1->AktIdent, nr, st.m.q_Ergebnis().text(QStringLiteral("Disziplin"))});
        });
}

// The program's start with this season, from the process start until the main window is
// painted, beside a bare Qt window with the same menu, started the same way: both are this
// program started again (see kindprozess()), and each tells when its window is painted.
constexpr const char *programmstartArg = "--programmstart";
constexpr const char *blossesFensterArg = "--blosses-fenster";
constexpr char gezeigt[] = "gezeigt\n";

void meldenUndWarten()
{
    ereignisse();
    std::fputs(gezeigt, stdout);
    std::fflush(stdout);
}

// Runs a start as a child of its own; -1 when the arguments ask for none. The bare window
// takes a size as a third argument ("640x480"), else the size Qt gives it.
int kindprozess(int argc, char **argv)
{
    if (argc != 3 && argc != 4)
        return -1;
    const QByteArray art = argv[1];
    const QString pfad = QString::fromLocal8Bit(argv[2]);
    if (art == programmstartArg) {
        // As the program's own main() does.
        Programmordner::setzen(pfad);
        Anwendung anwendung(argc, argv);
        Programmstart::anwendungEinrichten(anwendung);
        Programmstart start;
        if (!start.laeuft())
            return 1;
        meldenUndWarten();
        return 0;
    }
    if (art == blossesFensterArg) {
        QApplication app(argc, argv);
        QFile datei(pfad);
        if (!datei.open(QIODevice::ReadOnly))
            return 1;
        QMainWindow w;
        for (const QByteArray &zeile : datei.readAll().split('\n')) {
            const QStringList teile = QString::fromUtf8(zeile).split(u'\t');
            if (teile.value(0).isEmpty())
                continue;
            QMenu *m = w.menuBar()->addMenu(teile.at(0));
            for (const QString &e : teile.mid(1))
                m->addAction(e);
        }
        if (argc == 4) {
            const QStringList groesse = QString::fromLatin1(argv[3]).split(u'x');
            w.resize(groesse.value(0).toInt(), groesse.value(1).toInt());
        }
        w.show();
        meldenUndWarten();
        return 0;
    }
    return -1;
}

// Seconds from the start of the child until it has painted its window.
double startzeit(const QStringList &argumente, benchmark::State &state)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QElapsedTimer t;
    t.start();
    p.start(QCoreApplication::applicationFilePath(), argumente);
    QByteArray gelesen;
    while (!gelesen.contains(gezeigt) && p.state() != QProcess::NotRunning) {
        p.waitForReadyRead(-1);
        gelesen += p.readAllStandardOutput();
    }
    const double s = static_cast<double>(t.nsecsElapsed()) / 1e9;
    p.waitForFinished(-1);
    if (!gelesen.contains(gezeigt))
        state.SkipWithError("Der Start zeigte kein Fenster.");
    return s;
}

void Programmstart_Hauptfenster(benchmark::State &state)
{
    Saison::Umgebung &s = saison(static_cast<int>(state.range(0)));
    // One program per database: the season's own data module steps aside meanwhile.
    s.datenmodulSchliessen();
    // The bare window gets the same menu; a second one also the main window's size, to show
    // what painting a window of that size costs by itself.
    QTemporaryDir ordner;
    const QString menue = ordner.filePath(QStringLiteral("menue.txt"));
    QString groesse;
    {
        Programmstart start;
        ereignisse();
        groesse = QStringLiteral("%1x%2").arg(start.haupt()->width()).arg(start.haupt()->height());
        QStringList zeilen;
        for (QAction *a : start.haupt()->menuBar()->actions()) {
            QStringList eintraege{a->text()};
            if (a->menu())
                for (QAction *e : a->menu()->actions())
                    eintraege << e->text();
            zeilen << eintraege.join(u'\t');
        }
        QFile datei(menue);
        if (datei.open(QIODevice::WriteOnly))
            datei.write(zeilen.join(u'\n').toUtf8());
    }
    ereignisse();
    double a = 0;
    double b = 0;
    double c = 0;
    for (auto _ : state) {
        const double zeit = startzeit({QLatin1String(programmstartArg), s.ordner()}, state);
        state.SetIterationTime(zeit);
        a += zeit;
        b += startzeit({QLatin1String(blossesFensterArg), menue}, state);
        c += startzeit({QLatin1String(blossesFensterArg), menue, groesse}, state);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["Boden_ms"] = b / n * 1000;
    state.counters["Boden_gleich_gross_ms"] = c / n * 1000;
    state.counters["xBoden"] = b > 0 ? a / b : 0;
    s.datenmodulOeffnen();
}

// Reading the organiser's files into the database, all tables in one go.
void StartdatenEinlesen_Dateien(benchmark::State &state)
{
    const Saison::Groesse g = Saison::Groesse::mal(static_cast<int>(state.range(0)));
    g_saison.reset();
    g_faktor = 0;
    TestUmgebung umgebung;
    const QString austausch = umgebung.ordner() + QStringLiteral("Austausch/");
    const QString tabellen = umgebung.ordner() + QStringLiteral("Tabellen/");
    QDir().mkpath(austausch);
    QDir().mkpath(tabellen);
    const int zeilen = Saison::dateienSchreiben(austausch, g);
    Saison::tabellenSchreiben(tabellen, g);
    const QString shell = QStandardPaths::findExecutable(QStringLiteral("sqlite3"));

    Database db(QStringLiteral("bench_einlesen"));
    umgebung.oeffnen(db);
    TKemtSettings einstellungen;
    einstellungen.Connection = &db;
    einstellungen.SetProgramm(QStringLiteral("TALBRIX"));
    einstellungen.SetBenutzer(TKemtSettings::AlleBenutzer);
    einstellungen.SetAllUsers(true);
    TSettings ini(QStringLiteral("SKARBEL"), umgebung.ordner());

    // The floor: the sqlite3 shell importing the same rows into the same tables (with their
    // indexes) of a copy of the delivered database, in one transaction.
    const QString kopie = umgebung.ordner() + QStringLiteral("kopie.db");
    QStringList befehle{QStringLiteral(".separator |"), QStringLiteral("BEGIN;")};
    for (const QString &datei : QDir(tabellen).entryList(QDir::Files)) {
        befehle << QStringLiteral("DELETE FROM %1;").arg(QFileInfo(datei).baseName());
        befehle << QStringLiteral(".import '%1' %2").arg(tabellen + datei, QFileInfo(datei).baseName());
    }
    befehle << QStringLiteral("COMMIT;");
    messen(
        state,
        [&] {
            StartdatenEinlesen einlesen(AustauschKontext{db, einstellungen, ini, austausch, {}, nullptr});
            einlesen.importieren();
        },
        [&] {
            if (shell.isEmpty())
                return;
            QFile::remove(kopie);
            QFile::copy(umgebung.datenbankPfad(), kopie);
            QProcess p;
            p.start(shell, {kopie});
            p.write(befehle.join(u'\n').toUtf8() + '\n');
            p.closeWriteChannel();
            p.waitForFinished(-1);
        });
    state.counters["Zeilen"] = zeilen;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (const int kind = kindprozess(argc, argv); kind >= 0)
        return kind;
    QApplication app(argc, argv);
    QList<int> faktoren;
    for (const QString &f : qEnvironmentVariable("SKARBEL_FAKTOREN", QStringLiteral("1,4")).split(u','))
        if (f.toInt() > 0)
            faktoren << f.toInt();

    const std::pair<const char *, void (*)(benchmark::State &)> liste[] = {
        {"Mannschaften_pruefen", MannschaftenPruefen},
        {"Uebergabeprotokoll_bis_Vorschau", Uebergabeprotokoll_Vorschau},
        {"Ergebniseingabeliste_bis_Vorschau", Ergebniseingabeliste_Vorschau},
        {"Ergebniseingabeliste_PDF", Ergebniseingabeliste_Pdf},
        {"Mannschaftsliste_bis_Vorschau", Mannschaftsliste_Vorschau},
        {"Uebersicht_wechseln", UebersichtWechseln},
        {"Uebersicht_nach_Aenderung", UebersichtNachAenderung},
        {"Uebersicht_nach_Namensaenderung", UebersichtNachNamensaenderung},
        {"Uebersicht_Zelle_verlassen", UebersichtZelleVerlassen},
        {"Neuzugang_ausfuehren_und_loeschen", NeuzugangAusfuehren},
        {"Start_speichern", StartSpeichern},
        {"Mitglied_waehlen_Starts", MitgliedWaehlen},
        {"Suche_Starts", SucheStarts},
        {"Programmstart", Programmstart_Hauptfenster},
        {"Startdaten_einlesen", StartdatenEinlesen_Dateien},
    };
    for (const auto &[name, funktion] : liste) {
        auto *b = benchmark::RegisterBenchmark(name, funktion);
        for (int f : faktoren)
            b->Arg(f);
        b->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(0.5);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g_saison.reset();
    return 0;
}
