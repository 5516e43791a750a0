#pragma once

// For form tests only (they link the widget libraries).
#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

// What a message box on the screen showed.
struct GezeigteBox
{
    QString titel;
    QString text;
    QMessageBox::Icon symbol = QMessageBox::NoIcon;
    QMessageBox::StandardButtons knoepfe;
    QMessageBox::StandardButton vorgabe = QMessageBox::NoButton; // the button Enter would press
};

// Runs the call, which puts one message box on the screen (not the test's dialog script),
// notes what the box shows and presses the answer, or the box's first button where it has
// no such button.
template<typename Aufruf>
GezeigteBox boxAnsehen(Aufruf aufruf, QMessageBox::StandardButton antwort = QMessageBox::No)
{
    GezeigteBox g;
    QTimer warten;
    QObject::connect(&warten, &QTimer::timeout, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box)
            return;
        warten.stop();
        g.titel = box->windowTitle();
        g.text = box->text();
        g.symbol = box->icon();
        g.knoepfe = box->standardButtons();
        g.vorgabe = box->standardButton(box->defaultButton());
        QAbstractButton *knopf = box->button(antwort);
        (knopf ? knopf : box->buttons().first())->click();
    });
    warten.start(10);
    aufruf();
    return g;
}
