#pragma once

#include <QString>
#include <exception>

// Errors travel as exceptions up to the guard of the user action that caused them;
// only that guard talks to the user.

// Base of every error the program raises itself; the message is German and shown as is.
class Fehler : public std::exception
{
public:
    explicit Fehler(QString meldung) : m_meldung(std::move(meldung)), m_utf8(m_meldung.toUtf8()) {}
    const QString &meldung() const noexcept { return m_meldung; }
    const char *what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_meldung;
    QByteArray m_utf8;
};

// Input the user can correct: a failed entry check, a version check of an exchange file.
class EingabeFehler : public Fehler
{
public:
    using Fehler::Fehler;
};

// The database engine refused a statement; the message is the engine's text.
class DatenbankFehler : public Fehler
{
public:
    DatenbankFehler(QString meldung, QString nativerCode = {})
        : Fehler(std::move(meldung)), m_code(std::move(nativerCode)) {}
    const QString &nativerCode() const noexcept { return m_code; }

private:
    QString m_code;
};

// The user answered "No" or cancelled: the operation ends without a message.
class Abbruch : public std::exception
{
public:
    const char *what() const noexcept override { return "Abbruch"; }
};
