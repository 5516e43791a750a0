/*
 * Reads and writes the program's INI settings: each Get/Set pair names one section and key and
 * goes through text/zahl or setText/setZahl. A read first looks in m_ungespeichert, the values
 * whose write the file refused, and only then opens a fresh IniDatei on dateiPfad(). setText tries
 * the file and, when it throws a Fehler, keeps the value in that map and the first failure's
 * message for SchreibfehlerAbholen. Settings() hands out the instance given to SettingsSetzen, or
 * else a static default.
 */
#include "settings.h"

#include "fehler.h"
#include "programmordner.h"

#include <QDir>

namespace {

const QString ja = QStringLiteral("J");
const QString nein = QStringLiteral("N");

// Adds a '/' only when one is missing, so "/a/b" becomes "/a/b/" and "/a/b/" stays as it is; the
// file name is later appended directly.
QString mitSchraegstrich(QString ordner)
{
    if (!ordner.endsWith(u'/'))
        ordner += u'/';
    return ordner;
}

// A function-local static pointer, returned by reference so SettingsSetzen can replace it and
// Settings() can read it; nullptr means the default instance.
TSettings *&installierte()
{
    static TSettings *settings = nullptr;
    return settings;
}

} // namespace

TSettings::TSettings(const QString &name) : m_dateiName(dateiName(name)) {}

TSettings::TSettings(const QString &name, const QString &ordner)
    : m_dateiName(dateiName(name)), m_ordner(mitSchraegstrich(ordner))
{
}

// Cuts at the first '.', so "a.b.exe" gives "a.INI", not "a.b.INI".
QString TSettings::dateiName(const QString &name)
{
    const qsizetype punkt = name.indexOf(u'.');
    return (punkt < 0 ? name : name.left(punkt)) + QStringLiteral(".INI");
}

QString TSettings::dateiPfad() const
{
    // The name is appended without a separator, so the folder must end in '/'; the constructor
    // ensures this for m_ordner.
    return (m_ordner.isEmpty() ? Programmordner::pfad() : m_ordner) + m_dateiName;
}

IniDatei TSettings::datei() const
{
    return IniDatei(dateiPfad());
}

QString TSettings::schluessel(const char *abschnitt, const char *schluessel) const
{
    // Names compare without regard to case, as in the file; the file may move with the
    // program folder.
    return dateiPfad() + u'\n' + QString::fromLatin1(abschnitt).toLower() + u'\n'
           + QString::fromLatin1(schluessel).toLower();
}

QString TSettings::text(const char *abschnitt, const char *schluessel, const QString &vorgabe) const
{
    // A held value wins over the file, so a setting the file refused still reads back as set for
    // the rest of the run.
    const auto ungespeichert = m_ungespeichert.constFind(this->schluessel(abschnitt, schluessel));
    if (ungespeichert != m_ungespeichert.cend())
        return *ungespeichert;
    // The file is opened anew for each read; a missing key yields vorgabe.
    return datei().lesen(QLatin1String(abschnitt), QLatin1String(schluessel), vorgabe);
}

void TSettings::setText(const char *abschnitt, const char *schluessel, const QString &wert)
{
    const QString merker = this->schluessel(abschnitt, schluessel);
    try {
        datei().schreiben(QLatin1String(abschnitt), QLatin1String(schluessel), wert);
        // A successful write drops any value held from an earlier failure, so later reads come
        // from the file again.
        m_ungespeichert.remove(merker);
    } catch (const Fehler &f) {
        // Kept as the file reads it back: on one line.
        QString einzeilig = wert;
        m_ungespeichert.insert(merker, einzeilig.replace(u'\r', u' ').replace(u'\n', u' '));
        // Only the first failure's message is kept; later failures still hold their values but
        // leave the message as it is.
        if (m_schreibfehler.isEmpty())
            m_schreibfehler = f.meldung();
    }
}

int TSettings::zahl(const char *abschnitt, const char *schluessel, int vorgabe) const
{
    const auto ungespeichert = m_ungespeichert.constFind(this->schluessel(abschnitt, schluessel));
    if (ungespeichert != m_ungespeichert.cend())
        return ungespeichert->toInt();
    return datei().ganzzahlLesen(QLatin1String(abschnitt), QLatin1String(schluessel), vorgabe);
}

void TSettings::setZahl(const char *abschnitt, const char *schluessel, int wert)
{
    // Numbers are stored as decimal text, e.g. 480 as "480", so they share setText's fallback on a
    // failed write.
    setText(abschnitt, schluessel, QString::number(wert));
}

QString TSettings::SchreibfehlerAbholen()
{
    // Empty while no write has failed, and on every call after the first that returned the
    // message.
    if (m_schreibfehlerGemeldet || m_schreibfehler.isEmpty())
        return {};
    m_schreibfehlerGemeldet = true;
    return m_schreibfehler;
}

QString TSettings::laufwerk(const char *schluessel) const
{
    // Both spellings of the default match in any case, e.g. "c:/" also becomes the home folder
    // with a trailing '/'.
    const QString wert = text("Global", schluessel, QStringLiteral("C:\\"));
    if (wert.compare(QStringLiteral("C:\\"), Qt::CaseInsensitive) == 0
        || wert.compare(QStringLiteral("C:/"), Qt::CaseInsensitive) == 0)
        return mitSchraegstrich(QDir::homePath());
    // A hand-edited folder may lack its trailing '/': file names are appended to it directly.
    return wert.isEmpty() ? wert : mitSchraegstrich(wert);
}

// --- Global ---
QString TSettings::GetVeranst1() const { return text("Global", "Veranst1"); }
QString TSettings::GetVeranst2() const { return text("Global", "Veranst2"); }
QString TSettings::GetVerband() const { return text("Global", "Verband"); }
void TSettings::SetVerband(const QString &wert) { setText("Global", "Verband", wert); }
QString TSettings::GetOutlook() const { return text("Global", "Outlook", ja); }
void TSettings::SetOutlook(const QString &wert) { setText("Global", "Outlook", wert); }
QString TSettings::GetKlasse() const { return text("Global", "Klasse", ja); }
void TSettings::SetKlasse(const QString &wert) { setText("Global", "Klasse", wert); }
// Unlike setText, a Fehler from schreiben is not caught here; only after a successful write is a
// held Klasse value dropped, so reads then come from the file.
void TSettings::KlasseFestschreiben(const QString &wert)
{
    datei().schreiben(QStringLiteral("Global"), QStringLiteral("Klasse"), wert);
    m_ungespeichert.remove(schluessel("Global", "Klasse"));
}
QString TSettings::GetLaufwerkEin() const { return laufwerk("LaufwerkEin"); }
void TSettings::SetLaufwerkEin(const QString &wert) { setText("Global", "LaufwerkEin", wert); }
QString TSettings::GetLaufwerkAus() const { return laufwerk("LaufwerkAus"); }
void TSettings::SetLaufwerkAus(const QString &wert) { setText("Global", "LaufwerkAus", wert); }
int TSettings::GetIdent() const { return zahl("Global", "Ident", 1); }
void TSettings::SetIdent(int wert) { setZahl("Global", "Ident", wert); }
QString TSettings::GetBehindert() const { return text("Global", "Behindert", nein); }
void TSettings::SetBehindert(const QString &wert) { setText("Global", "Behindert", wert); }
QString TSettings::GetVeranstaltung() const { return text("Global", "Veranstaltung"); }
void TSettings::SetVeranstaltung(const QString &wert) { setText("Global", "Veranstaltung", wert); }

// --- Speziell ---
int TSettings::GetHeight() const { return zahl("Speziell", "Height", 480); }
void TSettings::SetHeight(int wert) { setZahl("Speziell", "Height", wert); }
int TSettings::GetWidth() const { return zahl("Speziell", "Width", 640); }
void TSettings::SetWidth(int wert) { setZahl("Speziell", "Width", wert); }
int TSettings::GetZoom() const { return zahl("Speziell", "Zoom", 6); }
void TSettings::SetZoom(int wert) { setZahl("Speziell", "Zoom", wert); }

// --- Allgemein ---
int TSettings::GetSportjahr() const { return zahl("Allgemein", "Sportjahr", 2008); }
QString TSettings::GetLaufwAuswahl() const { return text("Allgemein", "LaufwAuswahl", nein); }
void TSettings::SetLaufwAuswahl(const QString &wert) { setText("Allgemein", "LaufwAuswahl", wert); }

// --- Datenbank ---
QString TSettings::GetPfad() const { return text("Datenbank", "Pfad"); }
void TSettings::SetPfad(const QString &wert) { setText("Datenbank", "Pfad", wert); }

// --- Suche ---
QString TSettings::GetName() const { return text("Suche", "Name"); }
void TSettings::SetName(const QString &wert) { setText("Suche", "Name", wert); }
QString TSettings::GetVorname() const { return text("Suche", "Vorname"); }
void TSettings::SetVorname(const QString &wert) { setText("Suche", "Vorname", wert); }

// --- Mitglied ---
QString TSettings::GetPseudoNr() const { return text("Mitglied", "PseudoNr"); }
void TSettings::SetPseudoNr(const QString &wert) { setText("Mitglied", "PseudoNr", wert); }

// An installed instance wins at every call; the static default is built on the first call that
// finds none, and it is used again once nullptr is installed.
TSettings &Settings()
{
    if (TSettings *settings = installierte())
        return *settings;
    static TSettings programm(QStringLiteral("SKARBEL"));
    return programm;
}

// Stores the pointer only: the caller keeps ownership and must keep the object alive while it is
// installed, as Settings() dereferences it.
void SettingsSetzen(TSettings *settings)
{
    installierte() = settings;
}
