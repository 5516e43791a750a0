#pragma once

#include "rueckmeldung.h"

// Shows the hourglass while a rule works and takes it away again, also after an error.
class Sanduhr
{
public:
    explicit Sanduhr(Rueckmeldung &r) : m_r(r) { m_r.beschaeftigt(true); }
    ~Sanduhr() { m_r.beschaeftigt(false); }
    Sanduhr(const Sanduhr &) = delete;
    Sanduhr &operator=(const Sanduhr &) = delete;

private:
    Rueckmeldung &m_r;
};
