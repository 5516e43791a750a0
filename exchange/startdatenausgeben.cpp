#include "startdatenausgeben.h"

#include "archiv.h"
#include "austauschformat.h"
#include "austauschordner.h"
#include "austauschtexte.h"
#include "database.h"
#include "fehler.h"
#include "feldregeln.h"
#include "fortschritt.h"
#include "rueckmeldung.h"
#include "sicheredatei.h"
#include "textbereinigung.h"
#include "win1252.h"

#include <QDir>
#include <QSet>
#include <memory>

namespace {

// Collects the lines of one file as the organiser's programs read them: Windows-1252 bytes,
// every line ending in CR LF.
class Dateiinhalt
{
public:
    explicit Dateiinhalt(QString name) : m_name(std::move(name)) {}

    void zeile(const QString &text)
    {
        const QString falsch = Win1252::ersteUndarstellbare(text);
        if (!falsch.isNull())
            throw Fehler(QStringLiteral("Die Zeile %1 kann nicht in die Datei „%2“ geschrieben werden: "
                                        "das Zeichen %3 gibt es im Zeichensatz Windows-1252 nicht.")
                             .arg(zitiert(text.trimmed()), m_name, zeichenGezeigt(falsch)));
        m_bytes += Win1252::kodieren(text);
        m_bytes += "\r\n";
    }

    const QByteArray &bytes() const { return m_bytes; }

private:
    QString m_name;
    QByteArray m_bytes;
};

int zeilenZahl(Database &db, const QString &tabelle)
{
    return db.wert(QStringLiteral("SELECT COUNT(*) FROM ") + tabelle).toInt();
}

// A value the exchange file cannot carry stops the output before anything is written. The
// message says whose value it is, as the officer finds it in the program.
[[noreturn]] void nichtAusgebbar(const QString &wer, const QString &datei, const Fehler &grund)
{
    throw Fehler(QStringLiteral("%1 kann nicht in die Datei „%2“ geschrieben werden.\n%3\n\n"
                                "Es wurden keine Startdaten ausgegeben; der Ausgabeordner ist unverändert.")
                     .arg(wer, datei, grund.meldung()));
}

// A number (of a club, of a member) as a message shows it: bare, as the officer knows it;
// quoted and cut like any other value only where it is too long for that.
QString nummerGenannt(const QString &nummer)
{
    return nummer.size() <= 40 ? steuerzeichenAlsBlank(nummer) : zitiert(nummer);
}

// "„Müller, Jürgen“ (Mitgl-Nr. 00000815)"
QString mitgliedGenannt(const QString &name, const QString &vorname, const QString &mitglNr)
{
    const QString wer = vorname.isEmpty() ? name : name + QStringLiteral(", ") + vorname;
    return QStringLiteral("%1 (Mitgl-Nr. %2)").arg(zitiert(wer), nummerGenannt(mitglNr));
}

QString mitgliedGenannt(Database &db, const QString &mitglNr)
{
    QSqlQuery q = db.abfrage(QStringLiteral("SELECT Name, Vorname FROM MITGLIED WHERE MitglNr = ?"), {mitglNr});
    return q.next() ? mitgliedGenannt(q.value(0).toString(), q.value(1).toString(), mitglNr)
                    : QStringLiteral("Mitgl-Nr. %1").arg(nummerGenannt(mitglNr));
}

} // namespace

StartdatenAusgeben::StartdatenAusgeben(AustauschKontext kontext) : m_k(std::move(kontext)) {}

bool StartdatenAusgeben::nichtFreigegebeneVorhanden() const
{
    return m_k.db.wert(QStringLiteral("SELECT COUNT(*) FROM TALBRIX WHERE Frei = ?"), {QStringLiteral("N")}).toInt() > 0;
}

Ausgabeergebnis StartdatenAusgeben::schreiben(bool packen)
{
    using namespace Austauschformat;
    Database &db = m_k.db;
    // An empty folder would mean the program's working folder: never write there unasked.
    if (m_k.ordner.trimmed().isEmpty())
        throw Fehler(QStringLiteral("Es ist kein Ordner für die Ausgabe der Startdaten gewählt."));
    const QString ordner = Austauschordner::mitSchraegstrich(m_k.ordner);
    const QString vereinNr = m_k.verein.VereinNr;
    const QString sportjahr = m_k.verein.Sportjahr;

    // The club record comes with the organiser's start data: before the first reading there
    // is none, and so no club number to name the files.
    if (vereinNr.isEmpty() && zeilenZahl(db, QStringLiteral("VEREIN")) == 0)
        throw Fehler(Austauschtexte::KeineStartdaten);
    const QString cfgName = konfigurationsdateiName(vereinNr);
    const QString mitgliedName = mitgliedsdateiName(sportjahr, vereinNr);
    const QString startName = startdateiName(sportjahr, vereinNr);
    for (const QString &name : {cfgName, mitgliedName, startName}) {
        if (!Archiv::istReinerDateiname(name) || vereinNr.isEmpty())
            throw Fehler(QStringLiteral("Aus der Vereinsnummer %1 lässt sich kein gültiger Dateiname bilden.").arg(zitiert(vereinNr)));
    }
    // Loose files and the archive (replaced, or removed beside loose files) alike.
    try {
        Austauschordner::schreibgeschuetzteAbweisen(ordner, {cfgName, mitgliedName, startName, archivName(vereinNr)});
    } catch (const Fehler &e) {
        throw Fehler(e.meldung() + QStringLiteral("\n\nEs wurden keine Startdaten ausgegeben; der Ausgabeordner ist unverändert."));
    }

    std::unique_ptr<StatusAufraeumen> aufraeumen;
    if (m_k.rueckmeldung)
        aufraeumen = std::make_unique<StatusAufraeumen>(*m_k.rueckmeldung);

    Ausgabeergebnis ergebnis;

    // Configuration file: three header lines per club, the section line, the released events.
    Dateiinhalt cfg(cfgName);
    QSqlQuery q = db.abfrage(QStringLiteral("SELECT VereinNr, Titel, Abkuerzung, Name\r\nFROM VEREIN\r\nORDER BY VereinNr"));
    while (q.next()) {
        TVerein v;
        v.VereinNr = q.value(0).toString();
        v.Titel = q.value(1).toString();
        v.Abkuerzung = q.value(2).toString();
        v.Name = q.value(3).toString();
        QStringList zeilen;
        try {
            zeilen = kopfzeilen(v, sportjahr);
        } catch (const Fehler &e) {
            nichtAusgebbar(QStringLiteral("Der Verein %1 %2")
                               .arg(nummerGenannt(v.VereinNr), zitiert(getrimmt(v.Abkuerzung + u' ' + v.Name))),
                           cfgName, e);
        }
        for (const QString &zeile : std::as_const(zeilen))
            cfg.zeile(zeile);
    }
    cfg.zeile(abschnittszeileVeranstalter());
    QSet<int> freigegeben;
    q = db.abfrage(QStringLiteral("SELECT Ident, Veranstaltung, Bezeichnung\r\nFROM TALBRIX\r\nWHERE Frei = ?\r\nORDER BY Ident"),
                   {QStringLiteral("J")});
    while (q.next()) {
        TTalbrix t;
        t.Ident = q.value(0).toInt();
        t.Veranstaltung = q.value(1).toString();
        t.Bezeichnung = q.value(2).toString();
        freigegeben.insert(t.Ident);
        try {
            cfg.zeile(veranstaltungszeile(t));
        } catch (const Fehler &e) {
            nichtAusgebbar(QStringLiteral("Die Veranstaltung %1 %2").arg(QString::number(t.Ident), zitiert(t.Veranstaltung)),
                           cfgName, e);
        }
        ++ergebnis.veranstaltungen;
    }

    // Member file: every member with a start in any event, released or not.
    Dateiinhalt mitglieder(mitgliedName);
    {
        Fortschritt f(m_k.rueckmeldung, zeilenZahl(db, QStringLiteral("MITGLIED")));
        q = db.abfrage(QStringLiteral(
            "SELECT MitglNr, Name, Vorname, Titel, GebName, Tag, Monat, Jahrgang, Geschlecht, Behindert, HlKlasse,\r\n"
            "       OrgMitglNr, EXISTS (SELECT 1 FROM ERGEBNIS E WHERE E.MitglNr = MITGLIED.MitglNr)\r\n"
            "FROM MITGLIED\r\n"
            "ORDER BY MitglNr"));
        while (q.next()) {
            f.weiter();
            if (!q.value(12).toBool())
                continue;
            MitgliedSatz m;
            m.MitglNr = q.value(0).toString();
            m.Name = q.value(1).toString();
            m.Vorname = q.value(2).toString();
            m.Titel = q.value(3).toString();
            m.GebName = q.value(4).toString();
            m.Tag = q.value(5).toString();
            m.Monat = q.value(6).toString();
            m.Jahrgang = q.value(7).toString();
            m.Geschlecht = q.value(8).toString();
            m.Behindert = q.value(9).toString();
            m.HlKlasse = q.value(10).toString();
            m.OrgMitglNr = q.value(11).toString();
            try {
                mitglieder.zeile(mitgliedszeile(m));
            } catch (const Fehler &e) {
                nichtAusgebbar(QStringLiteral("Das Mitglied ") + mitgliedGenannt(m.Name, m.Vorname, m.MitglNr),
                               mitgliedName, e);
            }
            ++ergebnis.mitglieder;
        }
    }

    // Start file: the starts of the released events. A start is keyed by its member's numbers,
    // as the member file keys the member: the copy a start holds may be older than a save
    // of the member (written so by an earlier version). A start without a member keeps its own.
    Dateiinhalt starts(startName);
    {
        Fortschritt f(m_k.rueckmeldung, zeilenZahl(db, QStringLiteral("ERGEBNIS")));
        q = db.abfrage(QStringLiteral(
            "SELECT E.Ident,\r\n"
            "       CASE WHEN M.MitglNr IS NULL THEN E.MitglNr ELSE M.MitglNr END,\r\n"
            "       CASE WHEN M.MitglNr IS NULL THEN E.OrgMitglNr ELSE M.OrgMitglNr END,\r\n"
            "       E.Disziplin, E.EKlasse, E.Ergebnis, E.MDisziplin, E.MKlasse, E.MannschNr,\r\n"
            "       E.Abmeldung, E.VereinNr, E.MVereinNr, E.WaffenGrp\r\n"
            "FROM ERGEBNIS AS E\r\n"
            "LEFT JOIN MITGLIED AS M ON M.MitglNr = E.MitglNr\r\n"
            "ORDER BY E.Ident, E.MitglNr, E.Disziplin"));
        while (q.next()) {
            f.weiter();
            StartSatz s;
            s.Ident = q.value(0).toInt();
            if (!freigegeben.contains(s.Ident))
                continue;
            s.MitglNr = q.value(1).toString();
            s.OrgMitglNr = q.value(2).toString();
            s.Disziplin = q.value(3).toString();
            s.EKlasse = q.value(4).toString();
            s.Ergebnis = q.value(5).toDouble();
            s.MDisziplin = q.value(6).toString();
            s.MKlasse = q.value(7).toString();
            s.MannschNr = q.value(8).toString();
            s.Abmeldung = q.value(9).toString();
            s.VereinNr = q.value(10).toString();
            s.MVereinNr = q.value(11).toString();
            s.WaffenGrp = q.value(12).toString();
            try {
                starts.zeile(startzeile(s));
            } catch (const Fehler &e) {
                nichtAusgebbar(QStringLiteral("Der Start des Mitglieds %1 in der Disziplin %2 der Veranstaltung %3")
                                   .arg(mitgliedGenannt(db, s.MitglNr), zitiert(s.Disziplin), QString::number(s.Ident)),
                               startName, e);
            }
            ++ergebnis.starts;
        }
    }

    ergebnis.konfigurationsdatei = ordner + cfgName;
    ergebnis.mitgliedsdatei = ordner + mitgliedName;
    ergebnis.startdatei = ordner + startName;
    Austauschordner::allesOderNichtsSchreiben({{ergebnis.konfigurationsdatei, cfg.bytes()},
                                               {ergebnis.mitgliedsdatei, mitglieder.bytes()},
                                               {ergebnis.startdatei, starts.bytes()}});
    SchreibresteEntfernen(ordner, {cfgName, mitgliedName, startName, archivName(vereinNr)});

    const QString geschrieben = QStringLiteral("Die Dateien %1, %2 und %3 wurden in den Ordner „%4“ geschrieben,\n")
                                    .arg(cfgName, mitgliedName, startName, QDir::toNativeSeparators(ordner));
    if (packen) {
        try {
            ergebnis.archiv = Austauschordner::startdatenPacken(ordner, vereinNr);
        } catch (const Fehler &e) {
            // The files are in place: the officer may send them loose or pack them again. An
            // archive of an earlier output would hand the organiser the old data instead.
            const Austauschordner::ArchivEntfernung alt = Austauschordner::alteArchiveEntfernen(ordner, vereinNr);
            if (!alt.geblieben.isEmpty())
                throw Fehler(geschrieben
                             + QStringLiteral("das Archiv %1 konnte aber nicht neu erstellt werden.\n\n%2\n\n%3")
                                   .arg(archivName(vereinNr), e.meldung(),
                                        alt.meldung()));
            QString meldung = geschrieben + QStringLiteral("das Archiv %1 fehlt aber.\n\n%2").arg(archivName(vereinNr), e.meldung());
            if (!alt.entfernt.isEmpty())
                meldung += QStringLiteral("\n\n") + Austauschtexte::AlteArchiveEntfernt(alt.entfernt);
            throw Fehler(meldung);
        }
    } else {
        const Austauschordner::ArchivEntfernung alt = Austauschordner::alteArchiveEntfernen(ordner, vereinNr);
        ergebnis.entfernteArchive = alt.entfernt;
        if (!alt.geblieben.isEmpty())
            throw Fehler(geschrieben + QStringLiteral("im Ordner liegt aber noch ein älteres Archiv.\n\n")
                         + alt.meldung());
    }
    return ergebnis;
}
