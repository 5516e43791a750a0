#include "kemtsettings.h"

#include "database.h"
#include "fehler.h"
#include "textbereinigung.h"
#include "win1252.h"

namespace {

const QString whereText = QStringLiteral("WHERE PROGRAMM = ?\r\nAND   BENUTZER = ?\r\nAND   BEREICH  = ?\r\nAND   NAME     = ?");

// The key of a row as bound values; an empty part is NULL, which "=" never matches.
QVariant schluesselWert(const QString &text)
{
    const QString t = EinstellungTrimmen(text);
    return t.isEmpty() ? nullText() : QVariant(t);
}

// The settings table is made at every start; where that failed (a full disk at the first
// start), the engine's "no such table: EINSTELLUNGEN" would reach the officer. It is not
// made here: a table that cannot be read must never pass for one without values.
void tabellePruefen(Database &db)
{
    if (!db.tabelleVorhanden(QStringLiteral("EINSTELLUNGEN")))
        throw DatenbankFehler(QStringLiteral(
            "Die Einstellungen der Datenbank können nicht gelesen oder gespeichert werden: ihre Tabelle "
            "EINSTELLUNGEN fehlt. Das Programm legt sie beim Start an; das ist bei diesem Start misslungen "
            "(die Meldung beim Start nennt den Grund, etwa einen vollen Datenträger).\n"
            "Bitte beheben Sie den Grund und starten Sie das Programm neu."));
}

} // namespace

QString EinstellungTrimmen(const QString &text)
{
    return getrimmt(text);
}

QVariant TKemtSetting::ValueGeprueft() const
{
    if (!m_owner)
        throw Fehler(QStringLiteral("Der Eigentümer der Einstellung konnte nicht festgestellt werden."));
    TSettingScope &scope = m_owner->CurrentScope();
    if (!m_owner->Connection)
        throw DatenbankFehler(QStringLiteral("Die Datenbank ist nicht geöffnet."));
    tabellePruefen(*m_owner->Connection);
    QSqlQuery q = m_owner->Connection->abfrage(
        QStringLiteral("SELECT WERT FROM EINSTELLUNGEN\r\n") + whereText,
        {schluesselWert(scope.Programm), schluesselWert(scope.Benutzer), schluesselWert(scope.Bereich),
         schluesselWert(m_owner->SelectedName())});
    if (q.next() && !q.value(0).isNull())
        return q.value(0);
    return {};
}

QVariant TKemtSetting::Value() const
{
    try {
        return ValueGeprueft();
    } catch (...) {
        // A setting that cannot be read counts as not set; the caller decides what that means.
        return {};
    }
}

int TKemtSetting::AsInteger() const
{
    // The numbers steer what follows (a schema upgrade, the classes and with them the
    // deletion of starts): a read that failed must not pass for 0.
    const QVariant v = ValueGeprueft();
    if (!v.isValid() || v.isNull())
        return 0;
    bool ok = false;
    const int zahl = EinstellungTrimmen(v.toString()).toInt(&ok);
    if (!ok)
        throw Fehler(QStringLiteral("%1 ist kein gültiger Integerwert").arg(zitiert(v.toString(), u"'", u"'")));
    return zahl;
}

void TKemtSetting::SetValue(const QVariant &wert)
{
    if (!m_owner)
        throw Fehler(QStringLiteral("Der Eigentümer der Einstellung konnte nicht festgestellt werden."));
    TSettingScope &scope = m_owner->CurrentScope();
    if (!m_owner->Connection)
        throw DatenbankFehler(QStringLiteral("Die Datenbank ist nicht geöffnet."));
    Database &db = *m_owner->Connection;
    tabellePruefen(db);
    const QVariantList schluessel{schluesselWert(scope.Programm), schluesselWert(scope.Benutzer),
                                  schluesselWert(scope.Bereich), schluesselWert(m_owner->SelectedName())};
    // Delete and insert belong together: a failed insert must not leave the row missing.
    Transaktion t(db);
    db.ausfuehren(QStringLiteral("DELETE FROM EINSTELLUNGEN\r\n") + whereText, schluessel);
    if (wert.isValid() && !wert.isNull()) {
        QVariantList werte = schluessel;
        werte << schluesselWert(wert.toString());
        db.ausfuehren(QStringLiteral("INSERT INTO EINSTELLUNGEN\r\n(PROGRAMM,BENUTZER,BEREICH,NAME,WERT)\r\n"
                                     "VALUES (?,\r\n        ?,\r\n        ?,\r\n        ?,\r\n        ?)"),
                      werte);
    }
    t.bestaetigen();
}

void TKemtSetting::SetAsInteger(int wert)
{
    SetValue(QString::number(wert));
}

TSettingScope::TSettingScope(TKemtSettings *owner) : m_setting(owner)
{
    if (!owner)
        throw Fehler(QStringLiteral("Kein Eigentümer"));
}

TKemtSettings::TKemtSettings()
{
    m_stack.push_back(std::make_unique<TSettingScope>(this));
}

TKemtSettings::~TKemtSettings() = default;

TSettingScope &TKemtSettings::CurrentScope()
{
    if (m_stack.empty())
        throw Fehler(QStringLiteral("Stackunterlauf in Einstellungen"));
    return *m_stack.back();
}

void TKemtSettings::SetProgramm(const QString &programm)
{
    CurrentScope().Programm = Win1252::gross(programm); // ß stays ß, as the old code page had it
    SetBenutzer(QString());
}

void TKemtSettings::SetBenutzer(const QString &benutzer)
{
    TSettingScope &s = CurrentScope();
    s.Benutzer = benutzer;
    s.Bereich.clear();
}

void TKemtSettings::SetBereich(const QString &bereich)
{
    CurrentScope().Bereich = bereich;
    m_name.clear();
}

void TKemtSettings::SetAllUsers(bool alle)
{
    TSettingScope &s = CurrentScope();
    if (s.AllUsers == alle)
        return;
    s.AllUsers = alle;
    if (alle) {
        s.GespeicherterBenutzer = s.Benutzer;
        s.Benutzer = AlleBenutzer;
    } else {
        s.Benutzer = s.GespeicherterBenutzer;
    }
}

void TKemtSettings::PushScope(bool alleBenutzer, const QString &bereich)
{
    TSettingScope &aktuell = CurrentScope();
    auto neu = std::make_unique<TSettingScope>(this);
    neu->Benutzer = aktuell.Benutzer;
    neu->GespeicherterBenutzer = aktuell.GespeicherterBenutzer;
    neu->Programm = aktuell.Programm;
    neu->AllUsers = alleBenutzer;
    if (alleBenutzer)
        neu->Benutzer = AlleBenutzer;
    neu->Bereich = bereich.isEmpty() ? aktuell.Bereich : bereich;
    m_stack.push_back(std::move(neu));
}

void TKemtSettings::PopScope()
{
    CurrentScope();
    m_stack.pop_back();
}

TKemtSetting &TKemtSettings::Setting(const QString &name)
{
    TSettingScope &s = CurrentScope();
    m_name = name;
    return s.GetSetting();
}
