#include "main_window/Bildlauf.h"

#include <cmath>

namespace hauptfenster {

QList<int> ScrollSchritte(int y)
{
    QList<int> schritte;
    const int s = int(std::nearbyint(y / -10.0 + 1));
    if (s < 0) {
        for (int p = y - 1; p >= 0; p += s) {
            schritte << p;
        }
        return schritte;
    }
    // A step of 0 could only start above 0, where the loop does not run.
    for (int p = y - 1; p <= 0; p += std::max(s, 1)) {
        if (p < 0) {
            p = 0;
        }
        schritte << p;
    }
    return schritte;
}

} // namespace hauptfenster
