#pragma once

#include "hauptform.h"

#include <QPointer>
#include <memory>

class DatenbankAufAnderemRechner;
class QCoreApplication;
class TDataModule1;

// The program's start, in its fixed order:
//   0. the program folder (Programmordner); an installed program that cannot make the
//      user's data folder says so and ends the start,
//   1. the INI settings "SKARBEL" beside the program (Settings()),
//   2. the data module DataModule1: database, settings store, club record; an error is
//      shown in a message box and the start goes on; only a database that another running
//      program works on ends the start after its message (laeuft() is false then); a lock
//      file that names a program on another computer, whose locks are free here, is taken
//      over when the officer answers "Ja" to the question whether that program has ended,
//      and ends the start otherwise,
//   3. the main window HauptForm, shown, with the championship form on its first page,
//   4. the settings dialog, created hidden until the settings are first shown.
// The caller then runs the event loop until the main window closes. The main window goes
// first when the start object ends, the data module last.
class Programmstart
{
public:
    Programmstart();
    ~Programmstart();
    // What the application gets before the start: German formats, Qt's German texts, the
    // program's font, and its icon and desktop entry.
    static void anwendungEinrichten(QCoreApplication &anwendung);
    Programmstart(const Programmstart &) = delete;
    Programmstart &operator=(const Programmstart &) = delete;

    // False when the start ended early: the caller ends the program instead of running it.
    bool laeuft() const { return m_haupt; }
    THauptForm *haupt() const { return m_haupt; }
    TDataModule1 *datenmodul() const { return m_datenmodul.get(); }
    // The question before a lock file of another computer is taken over.
    static QString uebernahmeFrage(const DatenbankAufAnderemRechner &f);

private:
    std::unique_ptr<TDataModule1> m_datenmodul;
    QPointer<THauptForm> m_haupt;
};
