#pragma once

#include <QString>
#include <QVariant>
#include <memory>
#include <vector>

class Database;
class TKemtSettings;

// Accessor of the selected row of the settings table.
class TKemtSetting
{
public:
    explicit TKemtSetting(TKemtSettings *owner) : m_owner(owner) {}

    // The stored value, or an invalid QVariant (null) when there is no row, the value is
    // null or the read fails for any reason.
    QVariant Value() const;
    // As Value(), but an engine error is raised instead of reading as "not set": for values
    // that are written again when missing (a failed read must never overwrite them).
    QVariant ValueGeprueft() const;
    // 0 when there is no row or the value is null; an engine error raises a DatenbankFehler,
    // a stored value that is not a number a Fehler.
    int AsInteger() const;
    // Replaces the row in one transaction; a null QVariant only deletes it. The text is
    // trimmed; an empty text is stored as null.
    void SetValue(const QVariant &wert);
    void SetAsInteger(int wert);

private:
    TKemtSettings *m_owner;
};

// One scope of the settings store: which program, user and area the rows belong to.
class TSettingScope
{
public:
    explicit TSettingScope(TKemtSettings *owner);

    bool GetAllUsers() const { return AllUsers; }
    QString GetBenutzer() const { return Benutzer; }
    QString GetBereich() const { return Bereich; }
    QString GetProgramm() const { return Programm; }
    TKemtSetting &GetSetting() { return m_setting; }
    void SetAllUsers(bool v) { AllUsers = v; }
    void SetBenutzer(const QString &v) { Benutzer = v; }
    void SetBereich(const QString &v) { Bereich = v; }
    void SetProgramm(const QString &v) { Programm = v; }

    QString Benutzer;
    QString GespeicherterBenutzer;
    QString Programm;
    QString Bereich;
    bool AllUsers = false;

private:
    TKemtSetting m_setting;
};

// Settings that belong to the database (schema version, sport year, federation code):
// rows of EINSTELLUNGEN addressed by program, user, area and name, with a stack of scopes.
class TKemtSettings
{
public:
    static inline const QString AlleBenutzer = QStringLiteral("alle Benutzer");

    TKemtSettings();
    ~TKemtSettings();

    Database *Connection = nullptr;

    void SetProgramm(const QString &programm);
    void SetBenutzer(const QString &benutzer);
    void SetBereich(const QString &bereich);
    void SetAllUsers(bool alle);
    void PushScope(bool alleBenutzer, const QString &bereich);
    void PopScope();
    TSettingScope &CurrentScope();
    TKemtSetting &Setting(const QString &name);
    const QString &SelectedName() const { return m_name; }

private:
    std::vector<std::unique_ptr<TSettingScope>> m_stack;
    QString m_name;
};

// Pushes a scope and pops it again when leaving the block, also after an error.
class SettingScopeGuard
{
public:
    SettingScopeGuard(TKemtSettings &s, bool alleBenutzer, const QString &bereich) : m_s(s)
    {
        m_s.PushScope(alleBenutzer, bereich);
    }
    ~SettingScopeGuard() { m_s.PopScope(); }
    SettingScopeGuard(const SettingScopeGuard &) = delete;
    SettingScopeGuard &operator=(const SettingScopeGuard &) = delete;

private:
    TKemtSettings &m_s;
};

// Trims blanks and control characters at both ends, as the store does with every key and value.
QString EinstellungTrimmen(const QString &text);
