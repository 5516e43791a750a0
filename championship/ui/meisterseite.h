#pragma once

#include <QList>
#include <QWidget>

class QLabel;
class QLineEdit;
class QListWidget;
class QVBoxLayout;
class TMeisterForm;
struct ListenEintrag;

// One page of the championship form. The form holds what the pages share (the championship
// rules, the member and start grids, the search timer); a page lays out its own widgets,
// passes their input to the rules and shows their state.
class MeisterSeite : public QWidget
{
    Q_OBJECT

public:
    MeisterSeite(TMeisterForm &form, const char *name);

    // A page lays out its widgets when it is first needed (TMeisterForm::seiteAufbauen()):
    // the pages hidden at the start cost the start nothing.
    void aufbauen();
    bool istAufgebaut() const { return m_aufgebaut; }

    // The page has come to the front (runs under the form's guard).
    virtual void betreten() {}
    // Finishes input the page still holds; throws why not (the officer stays on the page).
    virtual void abschliessen() {}
    // Brings the page's widgets up to the championship's state.
    virtual void anzeigen() {}
    // While the page is in front, the navigator moves through the starts.
    virtual bool navigiertStarts() const { return false; }

protected:
    virtual void inhaltAufbauen() = 0;
    static QLabel *wertLabel(QWidget *eltern, const char *name);
    // A name search field; what is typed goes to the form's search timer.
    QLineEdit *suchfeld(const char *name, const QString &hinweis);
    // The colour legend and the search on one line, the actual class and age below.
    void klassenzeilen(QVBoxLayout *seite, QLabel *klasse, QLabel *alter, QLineEdit *suche);
    static void listeFuellen(QListWidget *liste, const QList<ListenEintrag> &zeilen, bool ankreuzbar = false);

    TMeisterForm &m_form;

private:
    QWidget *legende();

    bool m_aufgebaut = false;
};
