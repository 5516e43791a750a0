/*
 * Shows the program's message boxes through one helper, zeigen, which every function in Dialoge
 * calls with a box kind and a Darstellung of presentation options. When a Beantworter is
 * installed, zeigen passes it the kind and the caller's text and returns its answer without
 * building a widget. Otherwise it builds a QMessageBox, picks the icon and buttons from the kind,
 * applies the Darstellung overrides and maps the pressed button back to an Antwort. DialogSkript
 * installs such a Beantworter for as long as it lives, logs each call and hands out scripted
 * answers in order.
 */
#include "dialoge.h"

#include <QMessageBox>
#include <QPushButton>

namespace {

// A function-local static, so it is built on first use whatever order other files initialise in;
// an empty std::function tests false and means the screen is used.
Dialoge::Beantworter &beantworter()
{
    static Dialoge::Beantworter b;
    return b;
}

struct Darstellung
{
    bool mitSymbol = true;
    QString titel = Dialoge::titel();
    bool neinVorgewaehlt = false;
    bool warnend = false;
    // nurJa only matters for Art::Hinweis: it turns the Ok information box into a question box
    // whose single button is Yes, so bestaetigung reports Ja when it is pressed.
    bool nurJa = false;
};

Dialoge::Antwort zeigen(QWidget *parent, Dialoge::Art art, const QString &text, const Darstellung &d = {})
{
    // The answerer gets the text before anzeigetext normalises its breaks, so a script compares
    // against exactly what the caller passed.
    if (beantworter())
        return beantworter()(art, text);

    QMessageBox box(parent);
    box.setWindowTitle(d.titel);
    box.setText(Dialoge::anzeigetext(text));
    switch (art) {
    case Dialoge::Art::Hinweis:
        box.setIcon(d.nurJa ? QMessageBox::Question : QMessageBox::Information);
        box.setStandardButtons(d.nurJa ? QMessageBox::Yes : QMessageBox::Ok);
        break;
    case Dialoge::Art::Warnung:
        box.setIcon(QMessageBox::Warning);
        box.setStandardButtons(QMessageBox::Ok);
        break;
    case Dialoge::Art::Fehler:
        box.setIcon(QMessageBox::Critical);
        box.setStandardButtons(QMessageBox::Ok);
        break;
    case Dialoge::Art::Frage:
        box.setIcon(QMessageBox::Question);
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box.setDefaultButton(d.neinVorgewaehlt ? QMessageBox::No : QMessageBox::Yes);
        break;
    case Dialoge::Art::SpeichernVerwerfen:
        box.setIcon(QMessageBox::Question);
        box.setStandardButtons(QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel);
        box.setDefaultButton(QMessageBox::Save);
        box.setEscapeButton(QMessageBox::Cancel);
        break;
    }
    // Applied after the switch so it overrides the kind's icon: mitSymbol false removes it
    // (meldung), and warnend swaps the question icon for a warning one while keeping Yes / No
    // (warnfrage).
    if (!d.mitSymbol)
        box.setIcon(QMessageBox::NoIcon);
    else if (d.warnend)
        box.setIcon(QMessageBox::Warning);
    switch (box.exec()) {
    case QMessageBox::Yes: return Dialoge::Antwort::Ja;
    case QMessageBox::No: return Dialoge::Antwort::Nein;
    case QMessageBox::Save: return Dialoge::Antwort::Speichern;
    case QMessageBox::Discard: return Dialoge::Antwort::Verwerfen;
    case QMessageBox::Cancel: return Dialoge::Antwort::Abbrechen;
    default: break;
    }
    // A question closed without an answer (close box) counts as No / Abbrechen.
    if (art == Dialoge::Art::Frage)
        return Dialoge::Antwort::Nein;
    if (art == Dialoge::Art::SpeichernVerwerfen)
        return Dialoge::Antwort::Abbrechen;
    // Notices, warnings and errors report Ok; so does any result not mapped above.
    return Dialoge::Antwort::Ok;
}

} // namespace

namespace Dialoge {

QString titel()
{
    return QStringLiteral("Kadrelon an den Kreis");
}

QString anzeigetext(const QString &text)
{
    // The texts break lines with CR LF, some with LF CR; either pair is one break.
    QString t = text;
    // The order matters: CR LF and LF CR must be folded before lone CRs are turned into LF, or
    // each pair would become two breaks. Example: "a\r\nb\n\rc" becomes "a\nb\nc".
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(QStringLiteral("\n\r"), QStringLiteral("\n"));
    t.replace(u'\r', u'\n');
    return t;
}

void hinweis(QWidget *parent, const QString &text)
{
    zeigen(parent, Art::Hinweis, text);
}

void meldung(QWidget *parent, const QString &text)
{
    // Aggregate initialisation sets only mitSymbol to false; every other option keeps its default.
    zeigen(parent, Art::Hinweis, text, Darstellung{false});
}

void bestaetigung(QWidget *parent, const QString &text)
{
    Darstellung d;
    d.nurJa = true;
    zeigen(parent, Art::Hinweis, text, d);
}

void warnung(QWidget *parent, const QString &text)
{
    zeigen(parent, Art::Warnung, text);
}

void fehler(QWidget *parent, const QString &text)
{
    zeigen(parent, Art::Fehler, text);
}

bool frage(QWidget *parent, const QString &text)
{
    return zeigen(parent, Art::Frage, text) == Antwort::Ja;
}

bool warnfrage(QWidget *parent, const QString &text)
{
    Darstellung d;
    d.warnend = true;
    return zeigen(parent, Art::Frage, text, d) == Antwort::Ja;
}

bool frageNeinVorgewaehlt(QWidget *parent, const QString &text, const QString &titel)
{
    // In member order: symbol on, the caller's caption, No preselected. A script only sees
    // Art::Frage, so it cannot tell this from frage.
    return zeigen(parent, Art::Frage, text, Darstellung{true, titel, true}) == Antwort::Ja;
}

Antwort speichernVerwerfen(QWidget *parent, const QString &text)
{
    return zeigen(parent, Art::SpeichernVerwerfen, text);
}

void setBeantworter(Beantworter b)
{
    beantworter() = std::move(b);
}

} // namespace Dialoge

DialogSkript::DialogSkript(QList<Dialoge::Antwort> antworten) : m_antworten(std::move(antworten))
{
    // The lambda captures this, so the object has to outlive every box shown while it is
    // installed; the destructor removes it.
    Dialoge::setBeantworter([this](Dialoge::Art art, const QString &text) {
        m_protokoll.append({art, text});
        if (m_beimZeigen)
            m_beimZeigen(text);
        // Only Frage and SpeichernVerwerfen take answers from the list; the other kinds are logged
        // and answered Ok without using one up.
        const bool fragend = art == Dialoge::Art::Frage || art == Dialoge::Art::SpeichernVerwerfen;
        if (!fragend)
            return Dialoge::Antwort::Ok;
        if (m_antworten.isEmpty())
            return art == Dialoge::Art::Frage ? Dialoge::Antwort::Ja : Dialoge::Antwort::Speichern;
        return m_antworten.takeFirst();
    });
}

DialogSkript::~DialogSkript()
{
    // An empty function sends later boxes back to the screen.
    Dialoge::setBeantworter({});
}

QStringList DialogSkript::texte() const
{
    QStringList t;
    for (const Eintrag &e : m_protokoll)
        t << e.text;
    return t;
}
