#pragma once

#include <QString>

// An entry of the event lists of the exchange: an event as the configuration file names it
// (left side: number, name, description) and an event of the table TALBRIX (right side).
// An absent side is 0 and empty texts.
struct TAuswahl
{
    int IdentL = 0;
    int IdentR = 0;
    QString NameL;
    QString NameR;
    QString BezL;
    QString BezR;
};

// A list entry: its text and the object it carries.
struct TAuswahlEintrag
{
    QString text;
    TAuswahl auswahl;
};
