#pragma once

class QCoreApplication;

// Loads Qt's own German texts (standard dialog buttons "&Ja", "&Nein", "Abbrechen", ...).
// Returns false when the translation is not installed; the program then goes on in English.
bool DeutscheUebersetzungLaden(QCoreApplication &anwendung);
