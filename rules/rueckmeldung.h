#pragma once

#include <QString>

// How a long rule reaches the window without knowing it: status text, progress bar,
// hourglass, a notice and a yes/no question (plain or under a warning symbol). The main
// window implements it; tests record or script it. The default does nothing and answers "Ja".
class Rueckmeldung
{
public:
    virtual ~Rueckmeldung() = default;
    virtual void statusText(const QString &text) { (void)text; }
    virtual void fortschritt(int prozent) { (void)prozent; } // 0 .. 100
    virtual void beschaeftigt(bool an) { (void)an; }        // hourglass cursor
    virtual void hinweis(const QString &text) { (void)text; }
    virtual bool frage(const QString &text) { (void)text; return true; }
    // A yes/no question under a warning symbol: going on may do what should not be done.
    virtual bool warnfrage(const QString &text) { return frage(text); }
};

// Status text and progress are cleared when the block ends, also after an error.
class StatusAufraeumen
{
public:
    explicit StatusAufraeumen(Rueckmeldung &r) : m_r(r) {}
    ~StatusAufraeumen()
    {
        m_r.statusText(QString());
        m_r.fortschritt(0);
        m_r.beschaeftigt(false);
    }
    StatusAufraeumen(const StatusAufraeumen &) = delete;
    StatusAufraeumen &operator=(const StatusAufraeumen &) = delete;

private:
    Rueckmeldung &m_r;
};
