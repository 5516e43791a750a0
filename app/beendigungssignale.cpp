#include "beendigungssignale.h"

#include "dialoge.h"

#include <QApplication>
#include <QDialog>
#include <QSocketNotifier>
#include <QTimer>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

int signalRohr[2] = {-1, -1};
struct sigaction vorherTerm {};
struct sigaction vorherHup {};

extern "C" void signalAngekommen(int)
{
    const int gesichert = errno;
    const char zeichen = 1;
    // A full socket already holds a request; nothing else may be done in a signal handler.
    [[maybe_unused]] const ssize_t n = ::write(signalRohr[0], &zeichen, 1);
    errno = gesichert;
}

// Closes the boxes and dialogs that wait for an answer, the innermost first; each one's
// caller goes on as after "Abbrechen".
void offeneDialogeSchliessen()
{
    for (int runde = 0; runde < 32; ++runde) {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal)
            return;
        if (auto *dialog = qobject_cast<QDialog *>(modal))
            dialog->reject();
        else
            modal->close();
        if (QApplication::activeModalWidget() == modal)
            modal->hide();
    }
}

} // namespace

Beendigungssignale::Beendigungssignale(QObject *parent) : QObject(parent)
{
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, signalRohr) != 0)
        return; // the program runs on; the signals keep their default action
    m_melder = new QSocketNotifier(signalRohr[1], QSocketNotifier::Read, this);
    connect(m_melder, &QSocketNotifier::activated, this, &Beendigungssignale::angekommen);
    struct sigaction aktion {};
    aktion.sa_handler = signalAngekommen;
    sigemptyset(&aktion.sa_mask);
    aktion.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &aktion, &vorherTerm);
    ::sigaction(SIGHUP, &aktion, &vorherHup);
}

Beendigungssignale::~Beendigungssignale()
{
    if (!m_melder)
        return;
    ::sigaction(SIGTERM, &vorherTerm, nullptr);
    ::sigaction(SIGHUP, &vorherHup, nullptr);
    delete m_melder;
    ::close(signalRohr[0]);
    ::close(signalRohr[1]);
    signalRohr[0] = signalRohr[1] = -1;
}

void Beendigungssignale::angekommen()
{
    char puffer[64];
    while (::read(signalRohr[1], puffer, sizeof puffer) > 0) {
    }
    if (!m_angefordert) {
        m_angefordert = true;
        Dialoge::setBeantworter([](Dialoge::Art art, const QString &) {
            switch (art) {
            case Dialoge::Art::Frage: return Dialoge::Antwort::Nein;
            case Dialoge::Art::SpeichernVerwerfen: return Dialoge::Antwort::Verwerfen;
            default: return Dialoge::Antwort::Ok;
            }
        });
    }
    offeneDialogeSchliessen();
    QTimer::singleShot(0, this, &Beendigungssignale::weiter);
}

void Beendigungssignale::weiter()
{
    // A dialog's caller may have opened the next one.
    offeneDialogeSchliessen();
    if (QApplication::activeModalWidget()) {
        QTimer::singleShot(10, this, &Beendigungssignale::weiter);
        return;
    }
    emit beenden();
}
