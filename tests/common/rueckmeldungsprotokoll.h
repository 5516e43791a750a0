#pragma once

#include "rueckmeldung.h"

#include <QList>
#include <QStringList>

#include <functional>

// Records what a rule tells the window, so tests can check it headless. Questions are
// answered from antworten in turn ("Ja" once they run out).
class RueckmeldungsProtokoll : public Rueckmeldung
{
public:
    void statusText(const QString &text) override
    {
        statusTexte << text;
        aktuellerStatus = text;
    }
    void fortschritt(int prozent) override
    {
        fortschritte << prozent;
        aktuellerFortschritt = prozent;
    }
    void beschaeftigt(bool an) override
    {
        sanduhr += an ? 1 : -1;
        if (an)
            ++sanduhrGezeigt;
    }
    void hinweis(const QString &text) override { hinweise << text; }
    bool frage(const QString &text) override
    {
        fragen << text;
        if (beimFragen)
            beimFragen(text);
        return antworten.isEmpty() ? true : antworten.takeFirst();
    }
    bool warnfrage(const QString &text) override
    {
        warnfragen << text;
        return antworten.isEmpty() ? true : antworten.takeFirst();
    }

    QStringList statusTexte;
    QString aktuellerStatus;
    QList<int> fortschritte;
    int aktuellerFortschritt = 0;
    int sanduhr = 0; // shown minus taken away: 0 when the rule cleaned up
    int sanduhrGezeigt = 0;
    QStringList hinweise;
    QStringList fragen;
    QStringList warnfragen; // asked under a warning symbol
    QList<bool> antworten;
    std::function<void(const QString &text)> beimFragen; // runs while a question is open
};
