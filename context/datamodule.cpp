#include "datamodule.h"

#include "dataset.h"
#include "dateisperre.h"
#include "fehler.h"
#include "kennungssperre.h"
#include "programmordner.h"
#include "schema.h"
#include "schtools.h"
#include "settings.h"
#include "sqlitetext.h"
#include "systemfehler.h"
#include "textbereinigung.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>

TDataModule1 *DataModule1 = nullptr;

namespace {

const QString dbOrdnerName = QStringLiteral("DB");

// The folder part of the INI key "Pfad" without a trailing separator.
QString ordnerOhneTrenner(QString ordner)
{
    while (ordner.size() > 1 && (ordner.endsWith(u'/') || ordner.endsWith(u'\\')))
        ordner.chop(1);
    return ordner;
}

} // namespace

TDataModule1::TDataModule1(TSettings &settings, const QString &verbindungsname)
    : m_settings(settings), m_db(verbindungsname)
{
}

TDataModule1::~TDataModule1()
{
    // The master tables go before the connection they read from.
    m_disKla.verwerfen();
    m_disziplin.verwerfen();
    m_klasse.verwerfen();
    m_talbrix.verwerfen();
    m_db.schliessen();
}

void TDataModule1::DataModuleCreate()
{
    DatenbankOeffnen(QStringLiteral("Skarbel.mdb"));
    m_einstellungen.Connection = &m_db;
    m_einstellungen.SetProgramm(QStringLiteral("TALBRIX"));
    m_einstellungen.SetBenutzer(TKemtSettings::AlleBenutzer);
    m_einstellungen.SetAllUsers(true);
    DatenbankAktualisieren();
    Mitgliedsdatei.clear();
    StammtabellenOeffnen();
    VereinLesen();
    DatenordnerBereinigen();
    Versionstext = ProgrammVersion();
}

void TDataModule1::DatenbankOeffnen(const QString &dateiname, const QString &ordner)
{
    const QString programm = Programmordner::pfad();
    const QString dbOrdner = programm + dbOrdnerName;
    QString pfad;
    if (!ordner.isEmpty()) {
        pfad = QDir(ordner).filePath(dateiname);
    } else if (const QString ini = m_settings.GetPfad(); !ini.isEmpty()) {
        pfad = QDir(ordnerOhneTrenner(ini)).filePath(dateiname);
    } else {
        pfad = dbOrdner + u'/' + dateiname;
        m_settings.SetPfad(dbOrdner);
    }
    if (!QFileInfo(pfad).isFile()) {
        const QString ersterVersuch = QFileInfo(pfad).absolutePath();
        pfad = dbOrdner + u'/' + dateiname;
        if (!QFileInfo(pfad).isFile()) {
            // Never let SQLite create an empty database in place of the missing one. When
            // the INI file names the DB folder itself, it was searched once.
            QStringList gesucht{QDir::toNativeSeparators(QDir::cleanPath(ersterVersuch))};
            const QString zweiter = QDir::toNativeSeparators(QDir::cleanPath(QFileInfo(dbOrdner).absoluteFilePath()));
            if (!gesucht.contains(zweiter))
                gesucht << zweiter;
            throw DatenbankFehler(QStringLiteral("Die Datenbank „%1“ wurde nicht gefunden.\nGesucht in:\n%2")
                                      .arg(dateiname, gesucht.join(u'\n')));
        }
        m_settings.SetPfad(dbOrdner);
    }
    // The database open so far stays locked until the new one is open: a refused switch
    // leaves it as it was.
    Sperren neu = DatenbankSperren(pfad);
    try {
        m_db.oeffnen(pfad);
    } catch (...) {
        // Opening closes the old connection first; locks without a connection guard nothing.
        if (!m_db.istOffen())
            SperrenFreigeben();
        throw;
    }
    SperrenUebernehmen(std::move(neu));
    // SQLite takes an empty file, or another program's database, for a database of its own:
    // without the delivered tables it is not ours, and the settings table must not be put into it.
    QStringList fehlend;
    // Table names are case-insensitive to the engine, so they are here too (as for tabelleVorhanden()).
    const QStringList vorhanden = m_db.tabellen();
    for (const QString &tabelle : Schema::datentabellen()) {
        if (!vorhanden.contains(tabelle, Qt::CaseInsensitive))
            fehlend << tabelle;
    }
    if (!fehlend.isEmpty()) {
        m_db.schliessen();
        SperrenFreigeben();
        throw DatenbankFehler(QStringLiteral("Die Datei „%1“ ist keine Datenbank dieses Programms.\nEs fehlen die Tabellen %2.")
                                  .arg(QDir::toNativeSeparators(pfad), fehlend.join(QStringLiteral(", "))));
    }
}

TDataModule1::Sperren::Sperren() = default;
TDataModule1::Sperren::Sperren(Sperren &&) noexcept = default;
TDataModule1::Sperren::~Sperren() = default;

TDataModule1::Sperren TDataModule1::DatenbankSperren(const QString &pfad)
{
    // Every path to the file (a symbolic link, a link to its folder) leads to one lock file,
    // beside the file itself.
    const QString echt = QFileInfo(pfad).canonicalFilePath();
    const QString datei = echt.isEmpty() ? QFileInfo(pfad).absoluteFilePath() : echt;
    Sperren neu;
    if (datei == m_gesperrteDatei)
        return neu; // the database this module already works on
    const auto gesperrt = [&pfad] {
        return DatenbankGesperrt(
            QStringLiteral("Die Datenbank „%1“ wird bereits von einem anderen laufenden Programm benutzt.\n"
                           "Bitte beenden Sie das andere Programm und starten Sie dieses danach erneut.")
                .arg(QDir::toNativeSeparators(pfad)));
    };
    // The lock on the file's own identity first: it meets a second program that came by a
    // hard link or by another path to the same share, and a lock file is taken over only
    // where nobody holds the database.
    auto kennung = std::make_unique<Kennungssperre>(datei);
    const Kennungssperre::Ergebnis ueberKennung = kennung->nehmen();
    if (ueberKennung == Kennungssperre::Ergebnis::Belegt)
        throw gesperrt();
    const QString sperrname = datei + QStringLiteral(".lock");
    auto sperrdatei = std::make_unique<Dateisperre>(sperrname);
    const bool uebernehmen = m_uebernehmen == sperrname;
    const Dateisperre::Ergebnis ueberDatei = uebernehmen ? sperrdatei->uebernehmen() : sperrdatei->nehmen();
    if (ueberDatei == Dateisperre::Ergebnis::Belegt)
        throw gesperrt();
    if (ueberDatei == Dateisperre::Ergebnis::AndererRechner) {
        // Both locks are free here; whether the program there still runs, only the officer knows.
        const Dateisperre::Halter &halter = sperrdatei->halter();
        // A computer of this one's name but another machine identity is named as what it is.
        const QString wo = halter.gleicherName
                               ? QStringLiteral("auf einem anderen Rechner, der ebenfalls %1 heißt,").arg(zitiert(halter.rechner))
                               : QStringLiteral("auf dem Rechner %1").arg(zitiert(halter.rechner));
        throw DatenbankAufAnderemRechner(
            QStringLiteral("Die Datenbank „%1“ ist laut ihrer Sperrdatei „%2“ %3 geöffnet (Prozess %4, Programm %5).")
                .arg(QDir::toNativeSeparators(pfad), QDir::toNativeSeparators(sperrname), wo, halter.prozess,
                     zitiert(halter.programm)),
            QDir::toNativeSeparators(sperrname), halter.rechner, halter.prozess, halter.gleicherName);
    }
    if (uebernehmen)
        m_uebernehmen.clear();
    if (ueberDatei == Dateisperre::Ergebnis::Gesperrt)
        neu.datei = std::move(sperrdatei);
    if (ueberKennung == Kennungssperre::Ergebnis::Gesperrt)
        neu.kennung = std::move(kennung);
    neu.pfad = datei;
    // A lock file that cannot be made while no other program holds the database (a full
    // disk, a link or a folder under its name): the database opens all the same. Only when
    // neither lock could be taken is the officer told, as nothing then keeps a second
    // program off. A folder nobody may write to needs no lock: no program can change the
    // database there.
    const bool ohneSperrdatei =
        ueberDatei == Dateisperre::Ergebnis::Fehler || ueberDatei == Dateisperre::Ergebnis::KeineSperrdatei;
    if (ohneSperrdatei && !neu.kennung)
        neu.hinweis = QStringLiteral("Die Sperrdatei „%1“ der Datenbank kann nicht angelegt werden: %2\n"
                                     "Die Datenbank ist geöffnet, aber nicht gegen ein zweites Programm gesperrt. "
                                     "Bitte arbeiten Sie nur mit diesem Programm an ihr.")
                          .arg(QDir::toNativeSeparators(sperrname), sperrdatei->grund());
    return neu;
}

void TDataModule1::SperrenUebernehmen(Sperren &&neu)
{
    if (neu.pfad.isEmpty())
        return; // still the same database
    // The old database's connection is closed by now, so its locks may go: closing their
    // descriptor drops nothing the new connection holds.
    m_sperre = std::move(neu.datei);
    m_kennungssperre = std::move(neu.kennung);
    m_gesperrteDatei = neu.pfad;
    m_sperrhinweis = neu.hinweis;
}

void TDataModule1::SperrenFreigeben()
{
    m_sperre.reset();
    m_kennungssperre.reset();
    m_gesperrteDatei.clear();
    m_sperrhinweis.clear();
}

void TDataModule1::DatenbankAktualisieren()
{
    SettingScopeGuard scope(m_einstellungen, true, QStringLiteral("Global"));
    Schema::einstellungenAnlegen(m_db);
    TKemtSetting &version = m_einstellungen.Setting(QStringLiteral("DBVersion"));
    // Read as it stands: the version decides whether tables are rebuilt, so neither a read
    // that failed nor a value that is no number may pass for "no version".
    const QVariant gelesen = version.ValueGeprueft();
    int v = 0;
    if (gelesen.isValid() && !gelesen.isNull()) {
        bool ok = false;
        v = EinstellungTrimmen(gelesen.toString()).toInt(&ok);
        if (!ok)
            throw Fehler(QStringLiteral("Die Schemaversion %1 der Datenbank ist keine Zahl.\n"
                                        "Die Einstellung DBVersion (Bereich Global) muss eine ganze Zahl sein; "
                                        "die Datenbank bleibt unverändert.")
                             .arg(zitiert(gelesen.toString())));
    }
    if (v < 2) {
        Schema::dezimalspaltenSicherstellen(m_db);
        v = 2;
    }
    if (v < 3) {
        Schema::indexeNeuAufbauen(m_db);
        v = 3;
    }
    // Version 4: results are never NULL.
    if (v < 4) {
        Schema::dezimalspaltenSicherstellen(m_db);
        v = 4;
    }
    // Written only when it changed: an unchanged version would cost a commit at every start.
    if (gelesen.toString() != QString::number(v))
        version.SetAsInteger(v);
}

void TDataModule1::StammtabellenOeffnen()
{
    m_talbrix.anlegen(m_db, QStringLiteral("TALBRIX"), {QStringLiteral("Ident")});
    m_klasse.anlegen(m_db, QStringLiteral("KLASSE"),
                     {QStringLiteral("Ident"), QStringLiteral("Behindert"), QStringLiteral("Klasse")});
    m_disziplin.anlegen(m_db, QStringLiteral("DISZIPLIN"), {QStringLiteral("Ident"), QStringLiteral("Disziplin")});
    m_disKla.anlegen(m_db, QStringLiteral("DISKLA"),
                     {QStringLiteral("Ident"), QStringLiteral("Disziplin"), QStringLiteral("Klasse")});
}

void TDataModule1::Stammtabelle::anlegen(Database &db, const QString &tabelle, const QStringList &sortierung)
{
    m_dataset = std::make_unique<Dataset>(db);
    m_dataset->setTabelle(tabelle, sortierung);
    m_gelesen = false;
}

void TDataModule1::Stammtabelle::verwerfen()
{
    m_dataset.reset();
}

Dataset *TDataModule1::Stammtabelle::dataset() const
{
    if (m_dataset && !m_gelesen) {
        // Read once: a table closed later by its user is not opened again behind its back.
        m_gelesen = true;
        try {
            m_dataset->oeffnen();
        } catch (...) {
            m_dataset.reset();
            throw;
        }
    }
    return m_dataset.get();
}

void TDataModule1::VereinLesen()
{
    Vereinsdaten = TVerein();
    QSqlQuery q = OeffneAbfrage(QStringLiteral("SELECT *\r\nFROM VEREIN"));
    if (!q.next())
        return;
    Vereinsdaten.VereinNr = q.value(QStringLiteral("VereinNr")).toString();
    Vereinsdaten.Name = q.value(QStringLiteral("Name")).toString();
    Vereinsdaten.Titel = q.value(QStringLiteral("Titel")).toString();
    Vereinsdaten.Abkuerzung = q.value(QStringLiteral("Abkuerzung")).toString();

    m_einstellungen.SetBereich(QStringLiteral("Verband"));
    TKemtSetting &sportjahr = m_einstellungen.Setting(QStringLiteral("Sportjahr"));
    // A read error must not count as "missing": it would overwrite the stored year.
    const QVariant gelesen = sportjahr.ValueGeprueft();
    int jahr = 0;
    if (gelesen.isValid() && !gelesen.toString().trimmed().isEmpty()) {
        bool ok = false;
        jahr = gelesen.toString().trimmed().toInt(&ok);
        if (!ok)
            throw Fehler(QStringLiteral("Das gespeicherte Sportjahr %1 ist keine Zahl.").arg(zitiert(gelesen.toString())));
    }
    if (jahr == 0) {
        jahr = QDate::currentDate().year();
        sportjahr.SetAsInteger(jahr);
    }
    Vereinsdaten.Sportjahr = QString::number(jahr);
}

void TDataModule1::DatenordnerBereinigen()
{
    OrdnerBereinigen(Programmordner::pfad() + QStringLiteral("Daten/"));
}

QString TDataModule1::ProgrammVersion()
{
    return QStringLiteral(SKARBEL_VERSION);
}

QSqlQuery TDataModule1::OeffneAbfrage(const QString &sql, const QVariantList &werte)
{
    return m_db.abfrage(sql, werte);
}

void TDataModule1::FuehreSqlAus(const QString &sql, const QVariantList &werte)
{
    m_db.ausfuehren(sql, werte);
}

bool TDataModule1::TabelleVorhanden(const QString &tabelle)
{
    return m_db.tabelleVorhanden(tabelle);
}

bool TDataModule1::StartetFuerAnderenVerein(const QString &mitglNr, const QString &vereinNr, const QString &disziplin)
{
    QSqlQuery q = OeffneAbfrage(QStringLiteral("SELECT *\r\nFROM MEHRFACH\r\nWHERE MitglNr = ?\r\n  AND Disziplin = ?"),
                                {mitglNr, disziplin});
    bool zeilen = false;
    while (q.next()) {
        zeilen = true;
        if (TextRegeln::gleich(q.value(QStringLiteral("VereinNr")).toString(), vereinNr))
            return false;
    }
    return zeilen;
}
