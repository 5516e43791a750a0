#pragma once

#include <QObject>
#include <QString>

#include <functional>

class Dataset;
class QTimer;

// Search as one types, for the work forms' "Suche nach Namen": the first key starts the
// timer, and its third tick, 2.7 s later, runs the search on the text as it stands then;
// keys typed meanwhile do not put it off. It never ends an edit: while the dataset the form
// edits is being inserted or edited, the search waits and runs after the post or cancel.
class SucheBeimTippen : public QObject
{
    Q_OBJECT

public:
    using Suche = std::function<void(const QString &text)>;

    SucheBeimTippen(QObject *eltern, const Dataset &bearbeitet, Suche suche);

    // The form's timer (the forms offer it under its own name).
    QTimer *timer() const { return m_timer; }

    void textGeaendert(const QString &text);
    void tick();
    void anhalten();

private:
    void bearbeitungGeaendert();

    const Dataset &m_bearbeitet;
    Suche m_suche;
    QTimer *m_timer = nullptr;
    QString m_text;
    int m_ticks = 0;
    bool m_wartet = false; // the search waits for the end of an edit
};
