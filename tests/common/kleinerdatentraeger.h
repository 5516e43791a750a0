#pragma once

#include <QString>
#include <QTemporaryDir>

// A small file system of its own (tmpfs) for tests of a full disk. It can only be made as
// root where mounting is allowed; elsewhere bereit() is false and grund() says why, for
// the test's QSKIP. Unmounted again at the end.
class KleinerDatentraeger
{
public:
    explicit KleinerDatentraeger(int kilobytes = 256);
    ~KleinerDatentraeger();
    KleinerDatentraeger(const KleinerDatentraeger &) = delete;
    KleinerDatentraeger &operator=(const KleinerDatentraeger &) = delete;

    bool bereit() const { return m_eingehaengt; }
    // Mounts it read-only from now on (what is on it stays readable). False when the
    // system refuses, with grund() saying why.
    bool schreibschuetzen();
    const QString &grund() const { return m_grund; }
    // The mount point, with trailing '/'.
    QString ordner() const { return m_dir.path() + u'/'; }

private:
    QTemporaryDir m_dir;
    bool m_eingehaengt = false;
    QString m_grund;
};
