/*
 * Starts the helper program named by SKARBEL_SPERRHALTER as a separate process and reads the one
 * line it reports. The constructor leaves it running until beenden() or the destructor kills it,
 * while versuchen() also waits for it to end.
 */
#include "fremdesprogramm.h"

namespace {

QString ersteZeile(QProcess &prozess)
{
    // Waits in steps of up to 30 s until a whole line is buffered; if no data arrives within one
    // step, the result is an empty string, which ergebnis() then shows.
    while (!prozess.canReadLine()) {
        if (!prozess.waitForReadyRead(30000))
            return QString();
    }
    return QString::fromUtf8(prozess.readLine()).trimmed();
}

} // namespace

FremdesProgramm::FremdesProgramm(const QString &art, const QString &ziel)
{
    m_prozess.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_prozess.start(QStringLiteral(SKARBEL_SPERRHALTER), {art, ziel});
    if (m_prozess.waitForStarted(30000))
        m_ergebnis = ersteZeile(m_prozess);
}

FremdesProgramm::~FremdesProgramm()
{
    beenden();
}

void FremdesProgramm::beenden()
{
    if (m_prozess.state() == QProcess::NotRunning)
        return;
    m_prozess.kill();
    m_prozess.waitForFinished(30000);
}

QString FremdesProgramm::versuchen(const QString &art, const QString &ziel)
{
    QProcess prozess;
    prozess.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    prozess.start(QStringLiteral(SKARBEL_SPERRHALTER), {art, ziel, QStringLiteral("--versuch")});
    if (!prozess.waitForStarted(30000))
        return QString();
    const QString ergebnis = ersteZeile(prozess);
    prozess.waitForFinished(30000);
    return ergebnis;
}
