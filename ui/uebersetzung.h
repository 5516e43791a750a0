#pragma once

class QCoreApplication;

// Loads Qt's own German texts (standard dialog buttons "&Ja", "&Nein", "Abbrechen", ...).
// Returns false when the translation is not installed; the program then goes on in English.
bool DeutscheUebersetzungLaden(QCoreApplication &anwendung);

// Dates and numbers in German (Germany) whatever the system's locale: many Linux machines
// run under C.UTF-8, which would print "13 Dec 2026" and a decimal point. Every QLocale()
// made afterwards, Qt's own dialogs included, follows it.
void DeutscheFormateSetzen();
