/*
 * Mounts a tmpfs of the given size on a temporary folder and records in m_grund why not when that
 * fails. schreibschuetzen() remounts it read-only and the destructor detaches it, both only after
 * the first mount succeeded.
 */
#include "kleinerdatentraeger.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <sys/mount.h>
#include <unistd.h>

KleinerDatentraeger::KleinerDatentraeger(int kilobytes)
{
    if (!m_dir.isValid()) {
        m_grund = QStringLiteral("no temporary folder for the mount point");
        return;
    }
    if (::geteuid() != 0) {
        m_grund = QStringLiteral("mounting a small tmpfs needs root");
        return;
    }
    // For the default 256 this gives "size=256k,mode=0777"; the mode opens the mount's root folder
    // to every user.
    const QByteArray optionen = "size=" + QByteArray::number(kilobytes) + "k,mode=0777";
    if (::mount("tmpfs", QFile::encodeName(m_dir.path()).constData(), "tmpfs", 0, optionen.constData()) != 0) {
        m_grund = QStringLiteral("mounting a small tmpfs failed: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
        return;
    }
    m_eingehaengt = true;
}

bool KleinerDatentraeger::schreibschuetzen()
{
    if (!m_eingehaengt)
        return false;
    if (::mount("tmpfs", QFile::encodeName(m_dir.path()).constData(), "tmpfs", MS_REMOUNT | MS_RDONLY, nullptr) != 0) {
        m_grund = QStringLiteral("remounting the tmpfs read-only failed: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    return true;
}

KleinerDatentraeger::~KleinerDatentraeger()
{
    // MNT_DETACH unmounts lazily, so files still open on it cannot make this fail; it runs before
    // QTemporaryDir removes the folder.
    if (m_eingehaengt)
        ::umount2(QFile::encodeName(m_dir.path()).constData(), MNT_DETACH);
}
