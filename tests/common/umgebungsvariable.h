#pragma once

#include <QByteArray>
#include <QtGlobal>

// Sets an environment variable for one test (a null value removes it) and restores what it
// was when the test ends.
class Umgebungsvariable
{
public:
    Umgebungsvariable(const char *name, const QByteArray &wert)
        : m_name(name), m_hatte(qEnvironmentVariableIsSet(name)), m_vorher(qgetenv(name))
    {
        setzen(wert);
    }
    ~Umgebungsvariable()
    {
        if (m_hatte)
            qputenv(m_name, m_vorher);
        else
            qunsetenv(m_name);
    }
    Umgebungsvariable(const Umgebungsvariable &) = delete;
    Umgebungsvariable &operator=(const Umgebungsvariable &) = delete;

    void setzen(const QByteArray &wert)
    {
        if (wert.isNull())
            qunsetenv(m_name);
        else
            qputenv(m_name, wert);
    }

private:
    const char *m_name;
    bool m_hatte;
    QByteArray m_vorher;
};
