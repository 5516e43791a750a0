/*
 * Forks test children: kindprozess() waits for the child and returns its exit code, while
 * HaltenderKindprozess keeps the child alive after it has reported over a pipe whether it took
 * hold, until beenden() kills and reaps it.
 */
#include "kindprozess.h"

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

int kindprozess(const std::function<int()> &auftrag)
{
    const pid_t kind = ::fork();
    if (kind < 0)
        return -1;
    if (kind == 0)
        ::_exit(auftrag());
    int status = 0;
    if (::waitpid(kind, &status, 0) != kind || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

HaltenderKindprozess::HaltenderKindprozess(const std::function<bool()> &nehmen)
{
    int rohr[2];
    if (::pipe(rohr) != 0)
        return;
    const pid_t kind = ::fork();
    if (kind == 0) {
        ::close(rohr[0]);
        const char zeichen = nehmen() ? '1' : '0';
        // The child sends one byte, '1' or '0'; unless it sent '1', it ends with code 2 instead of
        // waiting.
        if (::write(rohr[1], &zeichen, 1) != 1 || zeichen != '1')
            ::_exit(2);
        ::pause(); // holds on until killed
        ::_exit(0);
    }
    ::close(rohr[1]);
    char zeichen = 0;
    // A child that dies before writing closes the pipe, so read() returns 0 and the child is
    // killed and reaped below.
    const bool gemeldet = kind > 0 && ::read(rohr[0], &zeichen, 1) == 1;
    ::close(rohr[0]);
    if (kind > 0)
        m_kind = kind;
    if (!gemeldet || zeichen != '1')
        beenden();
}

HaltenderKindprozess::~HaltenderKindprozess()
{
    beenden();
}

void HaltenderKindprozess::beenden()
{
    if (m_kind <= 0)
        return;
    ::kill(m_kind, SIGKILL);
    int status = 0;
    ::waitpid(m_kind, &status, 0);
    m_kind = -1;
}
