#pragma once

#include <exception>
#include <functional>
#include <utility>

class QWidget;

// Every handler of a user action runs under this guard, so no exception crosses the Qt
// event loop:
//   Fehler, EingabeFehler -> message box with its German text,
//   DatenbankFehler       -> message box with the engine's text,
//   Abbruch               -> nothing (the user answered "No"),
//   anything else         -> message box with what is known about it.
// Then a setting the INI file did not take is reported (EinstellungsfehlerZeigen).
// Returns true when the action ran to its end.
bool Geschuetzt(QWidget *parent, const std::function<void()> &aktion);

// After the action: when the INI file did not take a setting, the officer is told once
// per run, naming the file; the work goes on with the setting held in memory.
void EinstellungsfehlerZeigen(QWidget *parent);

// Shows the message of the exception currently being handled (inside a catch block).
void FehlerZeigen(QWidget *parent, std::exception_ptr fehler);

// A slot for connect(): runs the action under the guard.
//   connect(bt, &QPushButton::clicked, this, geschuetzt(this, [this] { ... }));
template <typename Aktion>
auto geschuetzt(QWidget *parent, Aktion aktion)
{
    return [parent, aktion = std::move(aktion)]() { Geschuetzt(parent, aktion); };
}
