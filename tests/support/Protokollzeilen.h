#pragma once
// The program log as the tests compare it.
#include "session/Protokoll.h"

#include <QLatin1Char>
#include <QStringList>

namespace testsupport {

// The program log, oldest line first, each as "Programmteil|Text|Parameter".
inline QStringList protokollZeilen()
{
    QStringList l;
    auto &p = globalVelmarisk::Programmverlauf();
    for (int i = p.Anzahl() - 1; i >= 0; --i) {
        l << p.Zeile(i).join(QLatin1Char('|'));
    }
    return l;
}

} // namespace testsupport
