#pragma once

#include <QColor>
#include <QString>
#include <QVariant>

class QWidget;

// The one look of every form: Liberation Sans (metric twin of Arial) at 13 px, and the
// colours below.
namespace Farben {
inline const QColor GruppeGruen{0xA3, 0xD6, 0xF1};  // layout groups, outlook bar
inline const QColor GruppeGelb{0xF2, 0xE3, 0x8E};   // page controls, layout groups with Tag 1
inline const QColor Kopf{0xFF, 0xFF, 0xCC};         // pages of a page control, grid headers
inline const QColor Hintergrund03{0xB3, 0xEA, 0xFF}; // navigator panel
inline const QColor Rot{0xFF, 0x00, 0x00};          // higher class ("Klassensprung")
inline const QColor Blau{0x00, 0x00, 0xFF};         // with spring support
inline const QColor Braun{0x80, 0x00, 0x00};        // without spring support (maroon)
// The text colour of a member marked in a grid (Anzeigekennung); invalid for an unmarked one.
QVariant kennungsFarbe(int anzeigekennung);
} // namespace Farben

inline const QString Schriftart = QStringLiteral("Liberation Sans");
constexpr int Schriftgroesse = 13; // pixels

// Applies the common look to one form: font, page controls (yellow tabs, pale yellow pages,
// bold captions), grids (bold, pale yellow column headers), group boxes (green, or yellow
// when their property "Tag" is 1).
void FormularGestalten(QWidget *formular);
// The same without the font, for widgets added to a form later (they take its font).
void BereichGestalten(QWidget *bereich);
// The same for every top-level window and every work form that exists now.
void AlleFormulareGestalten();
// The application's default font (called once at the program start): the form font's
// 13 px, given in points.
void SchriftSetzen();
