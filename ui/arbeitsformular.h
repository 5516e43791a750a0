#pragma once

#include "dataset.h"
#include "globalnavigator.h"

#include <QList>
#include <QPointer>
#include <QWidget>

class Hauptfenster;
class QTabWidget;

// Base of the work forms the main window hosts in its host panel (member, championship,
// settings and print form). A work form
//   - has a number (1 member, 2 championship, 3 settings, 4 print form) by which the main
//     window closes the others;
//   - selects a page through ZeigeSeite (the numbers of its own pages; any other number
//     keeps the page);
//   - may carry a navigator (setNavigator); the main window shows it in its navigator
//     panel when the form hands it over with haupt().SetzeNavigator(navigator()); the form
//     owns it and it dies with the form;
//   - closes through schliessen(), never through delete: pending edits of the datasets it
//     names with beobachten() are posted or discarded first, with a question, so nothing
//     typed is dropped silently; then FormClose() runs, the main window is told and the
//     form deletes itself.
//
// Subclasses build their widgets in the constructor; the main window places the form and
// then calls ZeigeSeite.
class Arbeitsformular : public QWidget
{
    Q_OBJECT

public:
    enum Nummer { Mitglieder = 1, Meisterschaften = 2, Einstellungen = 3, Drucken = 4 };

    Arbeitsformular(Hauptfenster &haupt, int nummer, QWidget *parent = nullptr);
    ~Arbeitsformular() override;

    int nummer() const { return m_nummer; }
    Hauptfenster &haupt() const { return m_haupt; }
    TcxGlobalNavigator *navigator() const { return m_navigator; }

    virtual void ZeigeSeite(int seite) = 0;

    // Records under the form were changed elsewhere (the start-data rework after a change of
    // the sport year): read the datasets again. The default does nothing.
    virtual void DatenNeuLesen() {}

    // Finishes pending edits (asking Speichern / Verwerfen / Abbrechen where something was
    // typed), then closes. False when the user keeps the form open or a check refused the
    // record (its message has been shown); the form then stays as it was.
    bool schliessen();
    // Closes without asking anyone (the program is told to end by the system): an editor
    // still open and every record being edited are discarded, nothing is posted.
    void ohneRueckfrageSchliessen();
    bool schliesstGerade() const { return m_schliesst; }

signals:
    void geschlossen(Arbeitsformular *formular);
    // The user chose another page on the form's tabs (its ZeigeSeite number).
    void seiteGewechselt(int seite);

protected:
    // The form's navigator, created by the form (with this form as its key scope).
    void setNavigator(TcxGlobalNavigator *navigator);
    // The form's page control: a page chosen on its tabs is reported with seiteGewechselt,
    // the first tab as page 1. Call it after connecting the form's own page handler.
    void seitenMelden(QTabWidget *seiten);
    // Datasets whose record being edited must be dealt with before the form closes.
    void beobachten(Dataset *dataset);
    // Posts or discards pending edits; false keeps the form open. The default commits the
    // focused editor first, then asks for each watched dataset with changes.
    virtual bool aenderungenAbschliessen();
    // Whether the record being edited holds something the officer typed or chose. The
    // default asks the dataset; a form with controls not bound to a field (a date, a choice)
    // counts those too.
    virtual bool aenderungVorhanden(const Dataset &dataset) const { return dataset.istGeaendert(); }
    // The form's own close steps (closing its datasets); errors are shown, closing goes on.
    virtual void FormClose() {}

private:
    void abschliessen();

    Hauptfenster &m_haupt;
    int m_nummer;
    QPointer<TcxGlobalNavigator> m_navigator;
    QList<QPointer<Dataset>> m_datasets;
    bool m_schliesst = false;
};
