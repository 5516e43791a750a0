#include "arbeitsformular.h"

#include "aktionswaechter.h"
#include "dataset.h"
#include "dialoge.h"
#include "eingabeabschluss.h"
#include "fehler.h"
#include "globalnavigator.h"
#include "hauptfenster.h"

#include <QApplication>
#include <QTabWidget>

Arbeitsformular::Arbeitsformular(Hauptfenster &haupt, int nummer, QWidget *parent)
    : QWidget(parent), m_haupt(haupt), m_nummer(nummer)
{
    setAttribute(Qt::WA_DeleteOnClose, false);
}

Arbeitsformular::~Arbeitsformular()
{
    // The navigator may live in the main window's navigator panel; it dies with its form.
    delete m_navigator.data();
}

void Arbeitsformular::setNavigator(TcxGlobalNavigator *navigator)
{
    m_navigator = navigator;
}

void Arbeitsformular::seitenMelden(QTabWidget *seiten)
{
    // The page in front when the form's own handlers are done: a page that refused to be
    // left has taken its tab back.
    connect(seiten, &QTabWidget::currentChanged, this, [this, seiten] {
        if (seiten->currentIndex() >= 0)
            emit seiteGewechselt(seiten->currentIndex() + 1);
    });
}

void Arbeitsformular::beobachten(Dataset *dataset)
{
    m_datasets.append(dataset);
}

bool Arbeitsformular::aenderungenAbschliessen()
{
    // An editor still open hands its text to the record before anything is asked; a refused
    // text keeps the form open with its message shown.
    if (!Geschuetzt(this, [this] { Eingabeabschluss::editorUebernehmen(this); }))
        return false;
    QWidget *fokus = QApplication::focusWidget();
    if (fokus && isAncestorOf(fokus))
        fokus->clearFocus();

    for (const QPointer<Dataset> &ds : std::as_const(m_datasets)) {
        if (!ds || !ds->istOffen() || !ds->wirdBearbeitet())
            continue;
        if (!aenderungVorhanden(*ds)) {
            // Nothing was typed: leaving the record loses nothing.
            if (!Geschuetzt(this, [&] { ds->abbrechen(); }))
                return false;
            continue;
        }
        const Dialoge::Antwort antwort = Dialoge::speichernVerwerfen(
            this, QStringLiteral("Der Datensatz wurde geändert.\nSollen die Änderungen gespeichert werden?"));
        if (antwort == Dialoge::Antwort::Abbrechen)
            return false;
        const bool ok = Geschuetzt(this, [&] {
            if (antwort == Dialoge::Antwort::Speichern)
                ds->speichern();
            else
                ds->abbrechen();
        });
        if (!ok)
            return false;
    }
    return true;
}

bool Arbeitsformular::schliessen()
{
    if (m_schliesst)
        return true;
    if (!aenderungenAbschliessen())
        return false;
    abschliessen();
    return true;
}

void Arbeitsformular::ohneRueckfrageSchliessen()
{
    if (m_schliesst)
        return;
    Eingabeabschluss::editorVerwerfen(this);
    // A field that hands its text on when it loses the focus does so now, not after the
    // records were cancelled.
    QWidget *fokus = QApplication::focusWidget();
    if (fokus && isAncestorOf(fokus))
        fokus->clearFocus();
    for (const QPointer<Dataset> &ds : std::as_const(m_datasets)) {
        if (ds && ds->istOffen() && ds->wirdBearbeitet())
            Geschuetzt(this, [&] { ds->abbrechen(); });
    }
    abschliessen();
}

void Arbeitsformular::abschliessen()
{
    m_schliesst = true;
    Geschuetzt(this, [this] { FormClose(); });
    if (m_navigator)
        m_navigator->setEnabled(false);
    hide();
    emit geschlossen(this);
    m_haupt.FormularGeschlossen(this);
    deleteLater();
}
