#include "beendigungssignale.h"

#include "dialoge.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QSocketNotifier>
#include <QThread>
#include <QTimer>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

int signalRohr[2] = {-1, -1};

struct Signal
{
    int nummer;
    struct sigaction vorher;
    bool ersetzt;
};
Signal signale[] = {{SIGTERM, {}, false}, {SIGHUP, {}, false}};

extern "C" void signalAngekommen(int)
{
    const int gesichert = errno;
    const char zeichen = 1;
    // A full socket already holds a request; nothing else may be done in a signal handler.
    [[maybe_unused]] const ssize_t n = ::write(signalRohr[0], &zeichen, 1);
    errno = gesichert;
}

// A box, dialog or menu goes as after "Abbrechen" (Escape): its caller goes on.
void schliessen(QWidget *fenster)
{
    if (auto *dialog = qobject_cast<QDialog *>(fenster))
        dialog->reject();
    else
        fenster->close();
}

// The window that waits for an answer: a menu before the dialog it was opened from.
QWidget *offenesFenster()
{
    if (QWidget *menue = QApplication::activePopupWidget())
        return menue;
    return QApplication::activeModalWidget();
}

// Closes the menus, boxes and dialogs that wait for an answer, the innermost first.
void offeneDialogeSchliessen()
{
    for (int runde = 0; runde < 32; ++runde) {
        QWidget *offen = offenesFenster();
        if (!offen)
            return;
        schliessen(offen);
        if (offenesFenster() == offen)
            offen->hide();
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
    for (Signal &s : signale) {
        s.ersetzt = false;
        struct sigaction bisher {};
        // Started with the signal ignored (nohup, a service manager): whoever started the
        // program wants it to outlive that signal.
        if (::sigaction(s.nummer, nullptr, &bisher) != 0
            || ((bisher.sa_flags & SA_SIGINFO) == 0 && bisher.sa_handler == SIG_IGN))
            continue;
        s.ersetzt = ::sigaction(s.nummer, &aktion, &s.vorher) == 0;
    }
}

Beendigungssignale::~Beendigungssignale()
{
    if (!m_melder)
        return;
    for (Signal &s : signale) {
        if (s.ersetzt)
            ::sigaction(s.nummer, &s.vorher, nullptr);
        s.ersetzt = false;
    }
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
        // A caller whose dialog was cancelled may open the next one.
        qApp->installEventFilter(this);
    }
    offeneDialogeSchliessen();
    QTimer::singleShot(0, this, &Beendigungssignale::weiter);
}

bool Beendigungssignale::eventFilter(QObject *objekt, QEvent *ereignis)
{
    if (ereignis->type() == QEvent::Show && objekt->isWidgetType()) {
        auto *fenster = static_cast<QWidget *>(objekt);
        if (fenster->isWindow() && (fenster->isModal() || fenster->windowType() == Qt::Popup)) {
            // Closed from its own event loop: a dialog closed while it is being shown would
            // start its loop afterwards and wait there.
            QMetaObject::invokeMethod(
                this,
                [fenster = QPointer<QWidget>(fenster)] {
                    if (fenster && fenster->isVisible())
                        schliessen(fenster);
                },
                Qt::QueuedConnection);
        }
    }
    return QObject::eventFilter(objekt, ereignis);
}

void Beendigungssignale::weiter()
{
    offeneDialogeSchliessen();
    // Ending from inside a dialog's event loop would close the window under a caller that
    // still runs: the end waits until every such loop has returned to the program's own,
    // the first one (QApplication::exec).
    if (offenesFenster() || QThread::currentThread()->loopLevel() > 1) {
        QTimer::singleShot(10, this, &Beendigungssignale::weiter);
        return;
    }
    emit beenden();
}
