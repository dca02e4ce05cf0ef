#include "runtime/Startfenster.h"

#include <QByteArray>
#include <QtGlobal>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace runtime {

namespace {
int &rohr()
{
    static int fd = -1;
    return fd;
}
} // namespace

void StartfensterUebernehmen()
{
    const QByteArray wert = qgetenv("VELMARISK_STARTFENSTER_FD");
    qunsetenv("VELMARISK_STARTFENSTER_FD");
    bool ok = false;
    const int fd = wert.toInt(&ok);
    struct stat st {};
    // Only a pipe: a stray number must not close a file of someone else's.
    if (!ok || fd < 3 || rohr() >= 0 || fstat(fd, &st) != 0 || !S_ISFIFO(st.st_mode)) {
        return;
    }
    if (fcntl(fd, F_SETFD, FD_CLOEXEC) == 0) {
        rohr() = fd;
    }
}

void StartfensterSchliessen()
{
    if (rohr() >= 0) {
        ::close(rohr());
        rohr() = -1;
    }
}

} // namespace runtime
