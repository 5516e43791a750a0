#pragma once

#include <QString>

// The reason of a failed system call (an errno value) in German, for messages that name a
// file and say why it could not be written or read. Uncommon reasons keep the system's
// own text after a German lead-in.
QString SystemfehlerText(int fehlernummer);
