/*
 * Reads the organiser's configuration file and member file, either loose in the exchange folder or
 * copied out of the folder's first archive into a private temporary folder, and replaces the
 * database's master data with them. auflisten resets all state, unpacks the archive when there is
 * one, and lists the file's events beside the events the TALBRIX table holds. importieren lists
 * first when no listing was made. It then checks the member files' version letters and reads the
 * configuration file into a Konfiguration, which must pass the completeness check. Next it reads
 * the member file that the configuration names into a Mitglieder set, keeping one line per member
 * number. Only after both reads succeed does uebernehmen empty and refill the tables inside one
 * transaction.
 */
#include "startdateneinlesen.h"

#include "archiv.h"
#include "austauschformat.h"
#include "austauschordner.h"
#include "austauschtexte.h"
#include "database.h"
#include "fehler.h"
#include "fortschritt.h"
#include "kemtsettings.h"
#include "rueckmeldung.h"
#include "settings.h"
#include "sqlitetext.h"
#include "win1252.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryDir>

#include <algorithm>

using Austauschformat::Fundort;

namespace {

// The version letter the reader requires in member file names.
const QChar versionskennungEin = u'M';
// Older formats than this letter cannot be read.
const QChar aeltesteVersion = u'L';

// Pairs a parsed record with the file and line it came from, so that a database error raised later
// in uebernehmen can still name its line.
template<class T>
struct MitOrt
{
    T satz;
    Fundort ort;
};

// Drops trailing characters whose code is at most a blank, which covers tabs, CR and other control
// characters. Leading ones stay: "  ABC \t" becomes "  ABC".
QString ohneEndblanks(QString text)
{
    while (!text.isEmpty() && text.back().unicode() <= u' ')
        text.chop(1);
    return text;
}

// The character in front of ".ASC" in a member file name; the first character when the
// name holds no ".ASC".
QChar buchstabeVorAsc(const QString &name)
{
    // The search ignores case, but the letter is returned as written. For "m24m.asc" the result is
    // 'm', so callers uppercase it with Win1252::gross before they compare it. If ".ASC" stands at
    // position 0, the result is the first character '.'.
    const qsizetype pos = name.indexOf(QStringLiteral(".ASC"), 0, Qt::CaseInsensitive);
    if (pos > 0)
        return name.at(pos - 1);
    return name.isEmpty() ? QChar() : name.at(0);
}

// Trims and ignores case, so a section written as " veranstalter " still counts as "Veranstalter".
bool istAbschnitt(const QString &name, const char *gesucht)
{
    return name.trimmed().compare(QLatin1String(gesucht), Qt::CaseInsensitive) == 0;
}

// Wraps an int so that brace lists mixing numbers and texts can form the QVariantList that
// einfuegen binds.
QVariant zahl(int wert)
{
    return QVariant(wert);
}

} // namespace

// Holds everything one configuration file yields, each record with its Fundort. sportjahrEin is
// the four-digit text and sportjahr is its number.
struct StartdatenEinlesen::Konfiguration
{
    QString datei;
    QString mitgliedsdatei;
    QString sportjahrEin;
    int sportjahr = 0;
    std::vector<MitOrt<TTalbrix>> veranstaltungen;
    std::vector<MitOrt<TDisKla>> zulassungen;
    std::vector<MitOrt<TDisziplin>> disziplinen;
    std::vector<MitOrt<TKlasse>> klassen;
    std::vector<MitOrt<TVerein>> vereine;
    std::vector<MitOrt<TMehrfach>> mehrfach;
    bool abgeschnitten = false; // the last line stops without its line end
};

struct StartdatenEinlesen::Mitglieder
{
    QString datei;
    // The key used to detect duplicates is the uppercased member number. Lines with a key seen
    // before are counted in doppelte, not kept.
    std::vector<MitOrt<TMitglied>> mitglieder; // MitglNr already derived, first of each key only
    int doppelte = 0;
};

StartdatenEinlesen::StartdatenEinlesen(AustauschKontext kontext) : m_k(std::move(kontext)) {}

StartdatenEinlesen::~StartdatenEinlesen() = default;

// Once an archive was found, every file is looked up in the temporary folder, even if nothing
// could be unpacked into it. Both forms end in a slash, so file names can be appended directly.
QString StartdatenEinlesen::quelle() const
{
    return m_entpackt ? Austauschordner::mitSchraegstrich(m_entpackt->path())
                      : Austauschordner::mitSchraegstrich(m_k.ordner);
}

QString StartdatenEinlesen::anzeigename(const QString &pfad) const
{
    // A private copy is named by its file name (the archive is named beside it).
    return m_entpackt ? QFileInfo(pfad).fileName() : QDir::toNativeSeparators(pfad);
}

Auflistung StartdatenEinlesen::auflisten()
{
    // Resetting the pointer destroys the earlier listing's temporary folder. The archive name and
    // the list of read files are forgotten as well, so nothing from an earlier listing carries
    // over.
    m_entpackt.reset();
    m_archiv.clear();
    m_eingelesen.clear();
    m_aufgelistet = true;

    const QString ordner = Austauschordner::mitSchraegstrich(m_k.ordner);
    Auflistung auflistung;

    // Only the first .ZIP is used. Any loose .CFG or .ASC files in the folder are then ignored,
    // because quelle points into the temporary folder.
    const QString archiv = Austauschordner::ersteDatei(ordner, QStringLiteral(".ZIP"));
    if (!archiv.isEmpty()) {
        auto entpackt = std::make_unique<QTemporaryDir>();
        if (!entpackt->isValid())
            throw Fehler(QStringLiteral("Für das Archiv „%1“ kann kein temporärer Ordner angelegt werden.\n(%2)")
                             .arg(QDir::toNativeSeparators(archiv), entpackt->errorString()));
        const QString ziel = Austauschordner::mitSchraegstrich(entpackt->path());
        const QString name = QFileInfo(archiv).fileName();
        // The entry asked for is the archive name up to its first dot plus ".CFG", e.g. "V123.ZIP"
        // gives "V123.CFG".
        const QString basis = name.left(name.indexOf(u'.'));
        if (Archiv::entpacken(archiv, basis + QStringLiteral(".CFG"), ziel)) {
            // The member file is the one the archive's own configuration file names, so a
            // new season's archive brings its own year.
            const QString cfg = Austauschordner::ersteDatei(ziel, QStringLiteral(".CFG"));
            int nichtLeer = 0;
            for (const Austauschordner::Zeile &z : Austauschordner::lesen(cfg)) {
                // The third non-empty line names the member file, the same line that
                // konfigurationLesen takes it from.
                if (!z.text.isEmpty() && ++nichtLeer == 3) {
                    const QString mitgliedsdatei = ohneEndblanks(z.text);
                    // Only a plain file name is unpacked. The result is not checked: a member file
                    // that is missing is reported by importieren when it searches for it.
                    if (Archiv::istReinerDateiname(mitgliedsdatei))
                        Archiv::entpacken(archiv, mitgliedsdatei, ziel);
                    break;
                }
            }
        }
        // The temporary folder is kept even when the .CFG entry could not be unpacked. The listing
        // then finds no configuration file instead of falling back to the loose files.
        m_entpackt = std::move(entpackt);
        m_archiv = archiv;
        auflistung.archiv = archiv;
    }

    const QString cfg = Austauschordner::ersteDatei(quelle(), QStringLiteral(".CFG"));
    auflistung.konfigurationsdatei = cfg;
    if (!cfg.isEmpty()) {
        QString abschnitt;
        for (const Austauschordner::Zeile &z : Austauschordner::lesen(cfg)) {
            if (z.text.isEmpty())
                continue;
            // A line starting with ':' opens a section. Only lines of the Veranstalter section
            // become listing entries.
            if (z.text.startsWith(u':')) {
                abschnitt = Austauschformat::abschnitt(z.text);
                continue;
            }
            if (!istAbschnitt(abschnitt, "Veranstalter"))
                continue;
            // The fields are checked as the import will take them.
            Austauschformat::veranstaltungLesen(z.text, Fundort{anzeigename(cfg), z.nummer, m_archiv});
            const Austauschformat::VeranstaltungSpalten s = Austauschformat::veranstaltungAusSpalten(z.text);
            TAuswahl a;
            a.IdentL = s.Ident;
            a.NameL = s.Veranstaltung;
            a.BezL = s.Bezeichnung;
            auflistung.eingelesene.push_back({s.Veranstaltung, a});
        }
    }

    // Lists the events the database holds now, by Ident, for the dialog's comparison with the
    // file.
    QSqlQuery q = m_k.db.abfrage(QStringLiteral("SELECT Ident, Veranstaltung, Bezeichnung\r\nFROM TALBRIX\r\nORDER BY Ident"));
    while (q.next()) {
        TAuswahl a;
        a.IdentR = q.value(0).toInt();
        a.NameR = q.value(1).toString();
        a.BezR = q.value(2).toString();
        auflistung.vorhandene.push_back({a.NameR, a});
    }
    return auflistung;
}

void StartdatenEinlesen::versionenPruefen(const QString &jahrhundert) const
{
    // Without any member file the version letters have nothing to check; the search for
    // the one the configuration file names then reports it by its name.
    const QStringList asc = Austauschordner::dateien(quelle(), QStringLiteral(".ASC"));
    for (const QString &name : asc) {
        // Only names starting with an uppercase 'M' are checked. Other .ASC files in the folder
        // pass untouched.
        if (!name.startsWith(u'M'))
            continue;
        const Fundort ort{anzeigename(quelle() + name), 0, m_archiv};
        const QString gross = Win1252::gross(name);
        // The two characters after 'M' must form a year with the century. With century "20",
        // "M24M.ASC" gives "2024". The number itself is not used; a non-number throws.
        Austauschformat::ganzzahl(jahrhundert + gross.mid(1, 2), ort);
        // The letter must be exactly versionskennungEin after uppercasing: "M24L.ASC" is refused
        // here, even though the configuration file may name an 'L' file.
        if (buchstabeVorAsc(gross) != versionskennungEin)
            throw EingabeFehler(Austauschtexte::VersionskennungFalsch(versionskennungEin) + u'\n' + ort.text());
    }
}

StartdatenEinlesen::Konfiguration StartdatenEinlesen::konfigurationLesen(const QString &pfad,
                                                                       const QString &jahrhundert) const
{
    Konfiguration k;
    k.datei = pfad;
    const QString datei = anzeigename(pfad);
    int nichtLeer = 0;
    QString abschnitt;
    for (const Austauschordner::Zeile &z : Austauschordner::lesen(pfad)) {
        if (z.text.isEmpty())
            continue;
        // Overwritten on each non-empty line, so after the loop it tells whether the last
        // non-empty line had its line end.
        k.abgeschnitten = !z.endet;
        const Fundort ort{datei, z.nummer, m_archiv};
        Austauschformat::steuerzeichenPruefen(z.text, ort);
        // The third non-empty line gives the member file name. Its two characters after the first
        // give the sport year, e.g. "20" + "24" from "M24L.ASC". The letter before ".ASC" must be
        // at least aeltesteVersion, so 'K' is too old.
        if (++nichtLeer == 3) {
            k.mitgliedsdatei = z.text;
            k.sportjahrEin = jahrhundert + z.text.mid(1, 2);
            if (Win1252::gross(buchstabeVorAsc(z.text)) < aeltesteVersion)
                throw EingabeFehler(Austauschtexte::VersionZuAlt + u'\n' + ort.text());
            k.sportjahr = Austauschformat::ganzzahl(k.sportjahrEin, ort);
        }
        if (z.text.startsWith(u':')) {
            abschnitt = Austauschformat::abschnitt(z.text);
            continue;
        }
        if (istAbschnitt(abschnitt, "Veranstalter")) {
            k.veranstaltungen.push_back({Austauschformat::veranstaltungLesen(z.text, ort), ort});
        } else if (istAbschnitt(abschnitt, "KlassenDisziplin")) {
            k.zulassungen.push_back({Austauschformat::disKlaLesen(z.text, ort), ort});
        } else if (istAbschnitt(abschnitt, "Disziplinen")) {
            TDisziplin d = Austauschformat::disziplinLesen(z.text, ort);
            // A discipline is a duplicate only when both its Ident and its name match an earlier
            // one. The same name under another event's Ident is allowed.
            for (const MitOrt<TDisziplin> &frueher : k.disziplinen) {
                if (frueher.satz.Ident == d.Ident && TextRegeln::gleich(frueher.satz.Name, d.Name))
                    throw EingabeFehler(Austauschtexte::DisziplinDoppelt(d.Name) + u'\n' + ort.text());
            }
            k.disziplinen.push_back({std::move(d), ort});
        } else if (istAbschnitt(abschnitt, "Klassen")) {
            k.klassen.push_back({Austauschformat::klasseLesen(z.text, ort), ort});
        } else if (istAbschnitt(abschnitt, "Vereine")) {
            k.vereine.push_back({Austauschformat::vereinLesen(z.text, ort), ort});
        } else if (istAbschnitt(abschnitt, "Mehrfach")) {
            k.mehrfach.push_back({Austauschformat::mehrfachLesen(z.text, ort), ort});
        }
    }
    // With fewer than three non-empty lines, no member file is named, so nothing can be imported.
    if (nichtLeer < 3)
        throw EingabeFehler(Austauschtexte::MitgliedsdateiFehlt
                            + QStringLiteral("\n(Die Datei „%1“ nennt keine Mitgliedsdatei.)").arg(datei));
    vollstaendigkeitPruefen(k);
    return k;
}

// A configuration file without events, or an organiser's file that stops before the
// disciplines, classes or admissions of one of its events (cut off in transfer), would be
// taken as complete and remove what the missing part should have brought.
void StartdatenEinlesen::vollstaendigkeitPruefen(const Konfiguration &k) const
{
    const QString datei = anzeigename(k.datei);
    // Builds the error so the message names the archive as well when the file came from one.
    auto fehler = [&](const QString &grund) {
        return EingabeFehler(QStringLiteral("Die Datei „%1“ ist unvollständig: %2 Es wird nichts übernommen.")
                                 .arg(m_archiv.isEmpty() ? datei
                                                         : QStringLiteral("%1“ im Archiv „%2").arg(datei, QDir::toNativeSeparators(m_archiv)),
                                      grund));
    };
    if (k.veranstaltungen.empty())
        throw fehler(QStringLiteral("sie enthält keine Veranstaltung."));
    // The club's own file holds only the events, each line with the three fields our writer
    // gives it and ended like every line it writes. The organiser's event lines carry the
    // handicap mark and federation as well, and its file the other sections: without them
    // it stopped after its events.
    if (k.zulassungen.empty() && k.disziplinen.empty() && k.klassen.empty()) {
        // With no disciplines, classes or admissions, the file may be either the club's own
        // event-only file or the organiser's file cut off after its events. Clubs, multiple starts
        // or a filled handicap or federation field show that it is the organiser's.
        const bool vomVeranstalter =
            !k.vereine.empty() || !k.mehrfach.empty()
            || std::any_of(k.veranstaltungen.begin(), k.veranstaltungen.end(), [](const MitOrt<TTalbrix> &v) {
                   return !v.satz.Behindert.isEmpty() || !v.satz.Verband.isEmpty();
               });
        if (vomVeranstalter)
            throw fehler(QStringLiteral("nach den Veranstaltungen fehlen die Disziplinen, Klassen und Zulassungen."));
        // A club file is accepted only when its last line ends properly. A cut-off last line could
        // be a truncated event.
        if (k.abgeschnitten)
            throw fehler(QStringLiteral("ihre letzte Zeile bricht ohne Zeilenende ab."));
        return;
    }
    // Each event needs at least one discipline, one class and one admission with its Ident. If an
    // event lacks classes and admissions, the message lists "Klassen, Zulassungen
    // (KlassenDisziplin)".
    for (const MitOrt<TTalbrix> &v : k.veranstaltungen) {
        const int ident = v.satz.Ident;
        auto hat = [ident](const auto &liste) {
            return std::any_of(liste.begin(), liste.end(), [ident](const auto &e) { return e.satz.Ident == ident; });
        };
        QStringList fehlend;
        if (!hat(k.disziplinen))
            fehlend << QStringLiteral("Disziplinen");
        if (!hat(k.klassen))
            fehlend << QStringLiteral("Klassen");
        if (!hat(k.zulassungen))
            fehlend << QStringLiteral("Zulassungen (KlassenDisziplin)");
        if (!fehlend.isEmpty())
            throw fehler(QStringLiteral("für die Veranstaltung %1 „%2“ fehlen %3.")
                             .arg(ident)
                             .arg(v.satz.Veranstaltung, fehlend.join(QStringLiteral(", "))));
    }
}

StartdatenEinlesen::Mitglieder StartdatenEinlesen::mitgliederLesen(const QString &pfad) const
{
    Mitglieder m;
    m.datei = pfad;
    const QString name = QFileInfo(pfad).fileName();
    const Fundort dateiOrt{anzeigename(pfad), 0, m_archiv};
    // The version letter here is the character before the first dot, e.g. 'M' in "M24M.ASC".
    // Uppercased, it must be at least versionskennungEin; a name starting with '.' is judged by
    // that first character.
    const qsizetype punkt = name.indexOf(u'.');
    const QChar kennung = Win1252::gross(punkt > 0 ? name.at(punkt - 1) : name.at(0));
    if (kennung < versionskennungEin)
        throw EingabeFehler(Austauschtexte::MitgliedsdateiVersion + u'\n' + dateiOrt.text());

    QSet<QString> schluessel;
    for (const Austauschordner::Zeile &z : Austauschordner::lesen(pfad)) {
        if (z.text.isEmpty())
            continue;
        const Fundort ort{dateiOrt.datei, z.nummer, m_archiv};
        Austauschformat::steuerzeichenPruefen(z.text, ort);
        TMitglied mitglied = Austauschformat::mitgliedLesen(z.text, ort);
        // The member number is derived from the key once for the duplicate check. uebernehmen
        // derives it again when it inserts the row.
        const QString mitglNr = Austauschformat::mitglNrAusSchluessel(mitglied.Schluessel);
        // Of two lines with the same member number the first one counts.
        if (schluessel.contains(Win1252::gross(mitglNr))) {
            ++m.doppelte;
            continue;
        }
        schluessel.insert(Win1252::gross(mitglNr));
        m.mitglieder.push_back({std::move(mitglied), ort});
    }
    // An empty member file is no club without members: the import would delete them all.
    if (m.mitglieder.empty())
        throw EingabeFehler(QStringLiteral("Die Mitgliedsdatei „%1“ enthält kein Mitglied; es wird nichts übernommen.")
                                .arg(dateiOrt.datei));
    return m;
}

Importergebnis StartdatenEinlesen::importieren()
{
    if (!m_aufgelistet)
        auflisten();

    // Held until the function returns, so the status cleanup runs on success and on every
    // exception, but only when a feedback channel exists.
    std::unique_ptr<StatusAufraeumen> aufraeumen;
    if (m_k.rueckmeldung)
        aufraeumen = std::make_unique<StatusAufraeumen>(*m_k.rueckmeldung);

    // The century is the first two digits of today's year, e.g. 2025 gives "20". It is prefixed to
    // the two-digit years in file names.
    const QString jahrhundert = QString::number(m_k.heute.year()).left(2);

    // First read and check everything; nothing is changed until both files are sound.
    versionenPruefen(jahrhundert);

    const QString cfg = Austauschordner::ersteDatei(quelle(), QStringLiteral(".CFG"));
    if (cfg.isEmpty())
        throw Fehler(Austauschtexte::KeineDateiMitEndung(QStringLiteral(".CFG")));
    const Konfiguration konfiguration = konfigurationLesen(cfg, jahrhundert);

    // The member file is searched in the same place as the configuration file. In an archive, that
    // means the copy auflisten unpacked.
    const QString mitgliedsdatei = Austauschordner::finden(quelle(), konfiguration.mitgliedsdatei);
    if (mitgliedsdatei.isEmpty()) {
        const QString name = QStringLiteral("„%1“").arg(ohneEndblanks(konfiguration.mitgliedsdatei));
        throw Fehler(Austauschtexte::MitgliedsdateiFehlt
                     + (m_archiv.isEmpty() ? QStringLiteral("\n(%1)").arg(name)
                                           : QStringLiteral("\n(%1 im Archiv „%2“)")
                                                 .arg(name, QDir::toNativeSeparators(m_archiv))));
    }
    const Mitglieder mitglieder = mitgliederLesen(mitgliedsdatei);

    Importergebnis ergebnis;
    ergebnis.Mitgliedsdatei = konfiguration.mitgliedsdatei;
    ergebnis.SportjahrEin = konfiguration.sportjahrEin;
    ergebnis.doppelteMitglieder = mitglieder.doppelte;
    uebernehmen(konfiguration, mitglieder, ergebnis);

    // Only loose files are recorded for deletion. Copies from an archive live in the temporary
    // folder and go with this object.
    m_eingelesen.clear();
    if (m_archiv.isEmpty())
        m_eingelesen << cfg << mitgliedsdatei;
    return ergebnis;
}

void StartdatenEinlesen::uebernehmen(const Konfiguration &k, const Mitglieder &m, Importergebnis &ergebnis)
{
    Database &db = m_k.db;
    // The settings store must use this same connection, so that its writes further down fall
    // inside the transaction.
    Q_ASSERT(m_k.einstellungen.Connection == &db);

    // The total counts every row about to be inserted, so the progress bar advances once per
    // einfuegen.
    const int gesamt = static_cast<int>(k.veranstaltungen.size() + k.zulassungen.size() + k.disziplinen.size()
                                        + k.klassen.size() + k.vereine.size() + k.mehrfach.size()
                                        + m.mitglieder.size());
    Fortschritt fortschritt(m_k.rueckmeldung, gesamt);

    // Inserts one row; an engine error (such as a key that comes twice) names its line.
    auto einfuegen = [&](QSqlQuery &q, QVariantList werte, const Fundort &ort) {
        // An empty field is stored as the empty text, never as NULL, so "= ''" finds it.
        for (QVariant &wert : werte) {
            // A null QString is replaced by an empty one before binding, so no field is written as
            // NULL.
            if (wert.typeId() == QMetaType::QString && wert.toString().isNull())
                wert = QStringLiteral("");
        }
        try {
            Database::bindeUndFuehreAus(q, werte);
        } catch (const DatenbankFehler &e) {
            // The line's position is prefixed to the engine message, and the native error code is
            // kept for callers that test it.
            throw DatenbankFehler(QStringLiteral("Die Zeile kann nicht übernommen werden.\n%1\n%2").arg(ort.text(), e.meldung()),
                                  e.nativerCode());
        }
        fortschritt.weiter();
    };

    // Every table listed is emptied, including ERGEBNIS, which nothing here refills. If anything
    // throws before bestaetigen, the transaction object is destroyed without a commit.
    Transaktion t(db);
    for (const char *tabelle : {"DISKLA", "DISZIPLIN", "KLASSE", "TALBRIX", "VEREIN", "MITGLIED", "ERGEBNIS", "MEHRFACH"})
        db.ausfuehren(QStringLiteral("DELETE FROM ") + QLatin1String(tabelle));

    QSqlQuery q = db.vorbereiten(QStringLiteral(
        "INSERT INTO TALBRIX (Ident, Veranstaltung, Bezeichnung, Frei, Behindert, Verband)\r\nVALUES (?, ?, ?, ?, ?, ?)"));
    for (const auto &[v, ort] : k.veranstaltungen)
        einfuegen(q, {zahl(v.Ident), v.Veranstaltung, v.Bezeichnung, v.Frei, v.Behindert, v.Verband}, ort);

    q = db.vorbereiten(QStringLiteral(
        "INSERT INTO DISKLA (Ident, Disziplin, Klasse, AbwEKlasse, AbwMKlasse, AnzSerien, AnzWertung,\r\n"
        "                    ErgebEinzel, ErgebMannsch, MDisziplin, MDisziplinAnz, OlDisziGrp)\r\n"
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    for (const auto &[d, ort] : k.zulassungen)
        einfuegen(q,
                  {zahl(d.Ident), d.Disziplin, d.Klasse, d.AbwEKlasse, d.AbwMKlasse, zahl(d.AnzSerien), zahl(d.AnzWertung),
                   zahl(d.ErgebEinzel), zahl(d.ErgebMannsch), d.MDisziplin, zahl(d.MDisziplinAnz), d.OlDisziGrp},
                  ort);

    q = db.vorbereiten(QStringLiteral(
        "INSERT INTO DISZIPLIN (Ident, Disziplin, Name, Kurz, Ausgabe, KlmDis, Kennung, KlassenSprung)\r\n"
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?)"));
    for (const auto &[d, ort] : k.disziplinen)
        einfuegen(q, {zahl(d.Ident), d.Disziplin, d.Name, d.Kurz, d.Ausgabe, d.KlmDis, d.Kennung, d.KlassenSprung}, ort);

    q = db.vorbereiten(QStringLiteral(
        "INSERT INTO KLASSE (Ident, Klasse, Name, Zusatz, Kurz, VonAlter, BisAlter, Geschlecht, Behindert, HlKlasse)\r\n"
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    for (const auto &[kl, ort] : k.klassen)
        einfuegen(q,
                  {zahl(kl.Ident), kl.Klasse, kl.Name, kl.Zusatz, kl.Kurz, zahl(kl.VonAlter), zahl(kl.BisAlter),
                   kl.Geschlecht, kl.Behindert, kl.HlKlasse},
                  ort);

    q = db.vorbereiten(QStringLiteral("INSERT INTO VEREIN (VereinNr, Titel, Abkuerzung, Name)\r\nVALUES (?, ?, ?, ?)"));
    for (const auto &[v, ort] : k.vereine)
        einfuegen(q, {v.VereinNr, v.Titel, v.Abkuerzung, v.Name}, ort);

    q = db.vorbereiten(QStringLiteral("INSERT INTO MEHRFACH (MitglNr, VereinNr, Disziplin)\r\nVALUES (?, ?, ?)"));
    for (const auto &[mf, ort] : k.mehrfach)
        einfuegen(q, {mf.MitglNr, mf.VereinNr, mf.Disziplin}, ort);

    q = db.vorbereiten(QStringLiteral(
        "INSERT INTO MITGLIED (MitglNr, UZeichen, Name, Vorname, Titel, GebName, Geschlecht, Jahrgang, Monat, Tag,\r\n"
        "                      Behindert, HlKlasse, OrgMitglNr)\r\n"
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    for (const auto &[mg, ort] : m.mitglieder) {
        // UZeichen is always stored as 0. When OrgMitglNr is empty, the derived member number
        // fills it.
        const QString mitglNr = Austauschformat::mitglNrAusSchluessel(mg.Schluessel);
        einfuegen(q,
                  {mitglNr, zahl(0), mg.Name, mg.Vorname, mg.Titel, mg.GebName, mg.Geschlecht, mg.Jahrgang, mg.Monat,
                   mg.Tag, mg.Behindert, mg.HlKlasse, mg.OrgMitglNr.isEmpty() ? mitglNr : mg.OrgMitglNr},
                  ort);
    }

    {
        // Inside the transaction: the store's writes are savepoints of it.
        SettingScopeGuard bereich(m_k.einstellungen, true, QStringLiteral("Verband"));
        // The federation code comes from the last event line only. "12" stores 12, and a text such
        // as "A1" stores 0.
        if (!k.veranstaltungen.empty()) {
            // The last event line decides; a code that is not a number is stored as 0.
            bool ok = false;
            const int verband = k.veranstaltungen.back().satz.Verband.toInt(&ok);
            m_k.einstellungen.Setting(QStringLiteral("Verband")).SetAsInteger(ok ? verband : 0);
        }
        m_k.einstellungen.Setting(QStringLiteral("Sportjahr")).SetAsInteger(k.sportjahr);
    }

    // The INI file is written last; should the commit still fail, its old value returns.
    const QString klasseVorher = m_k.settings.GetKlasse();
    m_k.settings.KlasseFestschreiben(QStringLiteral("J"));
    try {
        t.bestaetigen();
    } catch (...) {
        try {
            m_k.settings.KlasseFestschreiben(klasseVorher);
        } catch (...) {
        }
        throw;
    }

    // The counts are filled only after a successful commit; on any error ergebnis keeps only what
    // importieren set.
    ergebnis.veranstaltungen = static_cast<int>(k.veranstaltungen.size());
    ergebnis.zulassungen = static_cast<int>(k.zulassungen.size());
    ergebnis.disziplinen = static_cast<int>(k.disziplinen.size());
    ergebnis.klassen = static_cast<int>(k.klassen.size());
    ergebnis.vereine = static_cast<int>(k.vereine.size());
    ergebnis.mehrfach = static_cast<int>(k.mehrfach.size());
    ergebnis.mitglieder = static_cast<int>(m.mitglieder.size());
}

void StartdatenEinlesen::eingeleseneDateienLoeschen()
{
    // The result of each remove is ignored, and the list is cleared anyway, so a second call
    // deletes nothing.
    for (const QString &pfad : std::as_const(m_eingelesen))
        QFile::remove(pfad);
    m_eingelesen.clear();
}
