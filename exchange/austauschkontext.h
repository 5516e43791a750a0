#pragma once

#include "stammdaten.h"

#include <QDate>
#include <QString>

class Database;
class TDataModule1;
class Rueckmeldung;
class TKemtSettings;
class TSettings;

// What the exchange works on: the database with its settings store, the INI settings, the
// exchange folder and the club record. The program fills it from its data module; tests
// pass their own objects.
struct AustauschKontext
{
    Database &db;
    // Must work on the same connection as db, so its writes share the import's transaction.
    TKemtSettings &einstellungen;
    TSettings &settings;
    // The exchange folder (AktLaufwerk); a missing trailing '/' is added where needed.
    QString ordner;
    // The club record (club number and sport year name the files written).
    TVerein verein;
    // Progress bar and status text; may be null.
    Rueckmeldung *rueckmeldung = nullptr;
    // "Today" for the century of the sport year read.
    QDate heute = QDate::currentDate();
};

// The context of the running program: the data module's connection, settings store, INI
// settings, exchange folder (AktLaufwerk) and club record.
AustauschKontext austauschKontext(TDataModule1 &datenmodul, Rueckmeldung *rueckmeldung = nullptr);
