#include "suchebeimtippen.h"

#include "dataset.h"

#include <QTimer>

namespace {

constexpr int intervall = 900; // ms; the search runs on the third tick
constexpr int ticksBisZurSuche = 2;

} // namespace

SucheBeimTippen::SucheBeimTippen(QObject *eltern, const Dataset &bearbeitet, Suche suche)
    : QObject(eltern)
    , m_bearbeitet(bearbeitet)
    , m_suche(std::move(suche))
    , m_timer(new QTimer(this))
{
    m_timer->setObjectName(QStringLiteral("Timer1"));
    m_timer->setInterval(intervall);
    connect(m_timer, &QTimer::timeout, this, &SucheBeimTippen::tick);
    connect(&bearbeitet, &Dataset::zustandGeaendert, this, &SucheBeimTippen::bearbeitungGeaendert);
}

void SucheBeimTippen::textGeaendert(const QString &text)
{
    m_text = text;
    // Typing on does not restart the timer: the search follows a burst of keys.
    if (!m_timer->isActive()) {
        m_ticks = 0;
        m_timer->start();
    }
}

void SucheBeimTippen::tick()
{
    ++m_ticks;
    if (m_ticks <= ticksBisZurSuche)
        return;
    m_timer->stop();
    if (m_bearbeitet.wirdBearbeitet()) {
        m_wartet = true;
        return;
    }
    m_wartet = false;
    m_suche(m_text);
}

void SucheBeimTippen::anhalten()
{
    m_timer->stop();
    m_wartet = false;
}

// A search that waited runs once the edit has ended, after the post is done.
void SucheBeimTippen::bearbeitungGeaendert()
{
    if (!m_wartet || m_bearbeitet.wirdBearbeitet())
        return;
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (m_wartet && !m_bearbeitet.wirdBearbeitet())
                tick();
        },
        Qt::QueuedConnection);
}
