#pragma once

#include <QList>
#include <QString>
#include <functional>

class QWidget;

// The program's message boxes. Every notice, question and error box goes through here, so
// tests can answer them from a script instead of the screen (DialogSkript).
namespace Dialoge {

enum class Art { Hinweis, Warnung, Fehler, Frage, SpeichernVerwerfen };
enum class Antwort { Ok, Ja, Nein, Speichern, Verwerfen, Abbrechen };

// The caption of every box: the program's title.
QString titel();
// The text as a box shows it: each line break (CR LF, LF CR, LF or CR) one break.
QString anzeigetext(const QString &text);

void hinweis(QWidget *parent, const QString &text);   // information, OK
void meldung(QWidget *parent, const QString &text);   // plain message without a symbol, OK (a Hinweis to scripts)
void bestaetigung(QWidget *parent, const QString &text); // question symbol, the one button Ja (a Hinweis to scripts)
void warnung(QWidget *parent, const QString &text);   // warning, OK
void fehler(QWidget *parent, const QString &text);    // error, OK
bool frage(QWidget *parent, const QString &text);     // Yes / No; true for Yes
// Yes / No under a warning symbol, for a step that replaces or leaves out data.
bool warnfrage(QWidget *parent, const QString &text);
// Yes / No with its own caption and No preselected, for questions before something is lost.
bool frageNeinVorgewaehlt(QWidget *parent, const QString &text, const QString &titel);
// Speichern / Verwerfen / Abbrechen for a record with pending changes.
Antwort speichernVerwerfen(QWidget *parent, const QString &text);

// Replaces the boxes (tests); an empty function returns to the screen.
using Beantworter = std::function<Antwort(Art art, const QString &text)>;
void setBeantworter(Beantworter beantworter);

} // namespace Dialoge

// Answers the boxes of one test from a list and records what was asked; questions without
// a scripted answer are answered Ja (notices Ok). Restores the screen when it ends.
class DialogSkript
{
public:
    struct Eintrag
    {
        Dialoge::Art art;
        QString text;
    };

    explicit DialogSkript(QList<Dialoge::Antwort> antworten = {});
    ~DialogSkript();
    DialogSkript(const DialogSkript &) = delete;
    DialogSkript &operator=(const DialogSkript &) = delete;

    void antworten(QList<Dialoge::Antwort> antworten) { m_antworten = std::move(antworten); }
    const QList<Eintrag> &protokoll() const { return m_protokoll; }
    QStringList texte() const;
    void leeren() { m_protokoll.clear(); }
    // Runs as each box would show, so a test sees what lies behind it.
    void beimZeigen(std::function<void(const QString &text)> f) { m_beimZeigen = std::move(f); }

private:
    QList<Dialoge::Antwort> m_antworten;
    std::function<void(const QString &text)> m_beimZeigen;
    QList<Eintrag> m_protokoll;
};
