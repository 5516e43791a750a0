// The class determination and the start-data rework on a club of realistic size:
// 2,000 members, 10,000 starts, 40 disciplines. Goal: a full rework in under half a second.
#include "database.h"
#include "kemtsettings.h"
#include "klassenermittlung.h"
#include "regelfixture.h"
#include "rueckmeldung.h"
#include "startdatenueberarbeitung.h"
#include "testumgebung.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>

namespace {

// Every fixture row carries this Ident, and each benchmark passes the same value to the code it
// times.
constexpr int ident = 1;
constexpr int mitglieder = 2000;
constexpr int startsJeMitglied = 5;
constexpr int disziplinen = 40;

// One KLASSE row; the fields fill VonAlter, BisAlter, Geschlecht, Behindert and HlKlasse in this
// order.
struct Klasse
{
    QString code;
    int von;
    int bis;
    QString geschlecht;
    QString behindert;
    QString hoehere;
};

// Gives the codes "101" to "140" for i = 0 to 39; for example, i = 5 gives "105".
QString disziplinCode(int i)
{
    return QString::number(101 + i);
}

struct Bestand
{
    TestUmgebung umgebung;
    Database db{QStringLiteral("bench")};
    // Keeps each (member, discipline) pair in insertion order, so the class benchmarks replay the
    // starts without querying.
    std::vector<std::pair<QString, QString>> starts; // member, discipline

    // All inserts run inside transaction t, which bestaetigen commits only at the end.
    Bestand()
    {
        umgebung.oeffnen(db);
        Transaktion t(db);
        const std::vector<Klasse> klassen = {
            {"10", 21, 40, "M", "N", ""},  {"20", 41, 55, "M", "N", ""}, {"30", 56, 65, "M", "N", ""},
            {"40", 66, 99, "M", "N", ""},  {"50", 18, 20, "M", "N", "10,"}, {"60", 15, 17, "M", "N", "50,"},
            {"70", 12, 14, "M", "N", ""},  {"11", 21, 40, "W", "N", ""}, {"21", 41, 55, "W", "N", ""},
            {"31", 56, 65, "W", "N", ""},  {"41", 66, 99, "W", "N", ""}, {"51", 18, 20, "W", "N", "11,"},
            {"61", 15, 17, "W", "N", ""},  {"71", 12, 14, "W", "N", ""}, {"90", 0, 99, "M", "K", ""},
            {"92", 0, 99, "M", "R", ""},
        };
        for (const Klasse &k : klassen) {
            db.ausfuehren("INSERT INTO KLASSE (Ident, Klasse, Name, VonAlter, BisAlter, Geschlecht, Behindert, HlKlasse) "
                          "VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
                          {ident, k.code, "Klasse " + k.code, k.von, k.bis, k.geschlecht, k.behindert, k.hoehere});
        }
        for (int i = 0; i < disziplinen; ++i) {
            const QString d = disziplinCode(i);
            db.ausfuehren("INSERT INTO DISZIPLIN (Ident, Disziplin, Name, Kurz) VALUES (?, ?, ?, ?)",
                          {ident, d, "Disziplin " + d, d});
            for (const Klasse &k : klassen) {
                // A "K" class is kept only for even i and an "R" class only for i divisible by 3;
                // for example, i = 3 drops "90" and keeps "92".
                if ((k.behindert == "K" && i % 2) || (k.behindert == "R" && i % 3))
                    continue;
                // Women may also start in the men's class; every fourth discipline counts
                // for the team of the next one.
                const bool frau = k.geschlecht == "W" && k.behindert == "N";
                // For a women's "N" class, "21" gives "21,20,"; for any other class, "20" gives
                // "20,".
                const QString einzel = frau ? k.code + "," + k.code.left(1) + "0," : k.code + ",";
                // True for i = 0, 4, …, 36; for example, i = 4 gives an MDisziplin of "106".
                const bool hop = i % 4 == 0 && i + 1 < disziplinen;
                // The condition binds as (non-"N" or hop), so "K" and "R" classes and hop
                // disciplines get "XX,", and "31" otherwise gives "30,".
                const QString mannschaft = k.behindert != "N" || hop ? QStringLiteral("XX,") : k.code.left(1) + "0,";
                db.ausfuehren("INSERT INTO DISKLA (Ident, Disziplin, Klasse, AbwEKlasse, AbwMKlasse, AnzWertung, "
                              "ErgebEinzel, MDisziplin) VALUES (?, ?, ?, ?, ?, 3, 400, ?)",
                              {ident, d, k.code, einzel, mannschaft, hop ? disziplinCode(i + 1) : QString("")});
            }
        }
        for (int m = 0; m < mitglieder; ++m) {
            // Pads to eight digits: m = 0 gives "00000001".
            const QString nr = QStringLiteral("%1").arg(m + 1, 8, 10, QLatin1Char('0'));
            // The test for 25 comes first, so m = 200 gets "K"; "R" falls on 40, 80 and 120, but
            // not on 200.
            const QString behindert = m % 25 == 0 ? "K" : (m % 40 == 0 ? "R" : "N");
            // Birth years run from 1935 to 2012, even m get "M", and m = 7, 57, … get "10" as the
            // last argument.
            RegelFixture::mitgliedAnlegen(db, nr, "Name" + nr, "Vorname", QString::number(1935 + m % 78),
                                          m % 2 ? "W" : "M", behindert, m % 50 == 7 ? "10" : "");
            for (int j = 0; j < startsJeMitglied; ++j) {
                // j * 8 mod 40 is 0, 8, 16, 24 and 32, so each member gets five different
                // disciplines; m = 1 gets 108, 116, 124, 132 and 140.
                const QString d = disziplinCode((m * 7 + j * 8) % disziplinen);
                // A team start occurs wherever m + j is divisible by 3; for example, m = 1 with j
                // = 2.
                const bool team = (m + j) % 3 == 0;
                RegelFixture::startAnlegen(db, {nr, d, "10", team ? "1" : "", team ? "10" : "", team ? d : "",
                                                team ? "4711" : ""});
                starts.emplace_back(nr, d);
            }
        }
        RegelFixture::sportjahrSetzen(db, 2024);
        t.bestaetigen();
    }
};

Bestand &bestand()
{
    // The fixture is built on the first call, which every benchmark makes before its timed loop,
    // and is then shared by all of them.
    static Bestand b;
    return b;
}

void BM_KlassenermittlungAllerStarts(benchmark::State &state)
{
    Bestand &b = bestand();
    for (auto _ : state) {
        // The Klassenermittlung is constructed inside the loop, so its setup is timed once per
        // iteration along with the 10,000 lookups.
        Klassenermittlung ermittlung(b.db, ident, 2024);
        TKlassen klassen;
        for (const auto &[mitglied, disziplin] : b.starts)
            ermittlung.ermitteln(disziplin, mitglied, QString(), klassen);
        benchmark::DoNotOptimize(klassen);
    }
    state.counters["Starts"] = static_cast<double>(b.starts.size());
    // For example, 3 iterations report 30,000 items.
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(b.starts.size()));
}
BENCHMARK(BM_KlassenermittlungAllerStarts)->Unit(benchmark::kMillisecond);

// The forms' single call: reads the sport year and the rows anew each time.
void BM_KlasseErmittelnEinzeln(benchmark::State &state)
{
    Bestand &b = bestand();
    TKemtSettings einstellungen;
    RegelFixture::einstellungenVerbinden(einstellungen, b.db);
    std::size_t i = 0;
    for (auto _ : state) {
        // The index wraps after 10,000 iterations and starts the cycle of starts again.
        const auto &[mitglied, disziplin] = b.starts[i++ % b.starts.size()];
        TKlassen klassen;
        KlasseErmitteln(b.db, einstellungen, disziplin, mitglied, ident, QString(), klassen);
        benchmark::DoNotOptimize(klassen);
    }
}
BENCHMARK(BM_KlasseErmittelnEinzeln)->Unit(benchmark::kMicrosecond);

// Every run changes starts: the sport year alternates, so members move between classes.
void BM_StartdatenUeberarbeiten(benchmark::State &state)
{
    Bestand &b = bestand();
    Rueckmeldung still;
    int sportjahr = 2024;
    double geaendert = 0;
    for (auto _ : state) {
        // The year flips before its first use, so the first run uses 2030 against the fixture's
        // year 2024 and moves members.
        sportjahr = sportjahr == 2024 ? 2030 : 2024;
        const UeberarbeitungsBericht bericht = StartdatenUeberarbeiten(b.db, ident, sportjahr, still);
        geaendert += bericht.geaendert;
        // Every run must touch all stored starts; a shortfall marks the benchmark as failed.
        if (bericht.bearbeitet != static_cast<int>(b.starts.size()))
            state.SkipWithError("Starts gingen verloren");
    }
    state.counters["Starts"] = static_cast<double>(b.starts.size());
    // kAvgIterations turns the summed changes into a mean per run.
    state.counters["geaendert"] = benchmark::Counter(geaendert, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_StartdatenUeberarbeiten)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    // The Qt application object exists before bestand() first opens the database and lasts the
    // whole run.
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // Unknown flags end the program with status 1 before any benchmark runs.
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
