#pragma once

class QWidget;

// The exchange dialog, run modally over the main window:
//   1 read the organiser's start data, 2 write the club's start data, 3 choose the current event.
// Returns true when the run changed what the program works with: mode 1 read data into the
// database, mode 3 chose an event (and stored it in the INI file). Leaving the dialog without
// doing so returns false; mode 2 always returns false.
bool ImportDialogAusfuehren(QWidget *parent, int modus);
