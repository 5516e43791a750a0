#pragma once

#include <functional>
#include <sys/types.h>

// Runs the task in a child process that ends with the task's result (or ends itself with
// _exit() while it still holds something, as a crash would). The child's exit code; -1 when
// it did not end by itself.
int kindprozess(const std::function<int()> &auftrag);

// A second program that holds something (a lock) until it is killed: the task runs in a
// child process and says whether it took hold; the child then waits, so what the task
// holds must outlive it (made with new). The destructor kills the child if beenden() was
// not called.
class HaltenderKindprozess
{
public:
    explicit HaltenderKindprozess(const std::function<bool()> &nehmen);
    ~HaltenderKindprozess();
    HaltenderKindprozess(const HaltenderKindprozess &) = delete;
    HaltenderKindprozess &operator=(const HaltenderKindprozess &) = delete;

    // True when the child took hold and still waits.
    bool haelt() const { return m_kind > 0; }
    // Kills the child without letting it release anything, and waits for its end.
    void beenden();

private:
    pid_t m_kind = -1;
};
