#pragma once
// What the walkthroughs share beside the run itself: waiting with a reason,
// the scripted answers, the main window and free spots on the desktop, a
// server of the test's own with a window manager, and the print queue's
// output.

#include "Druckausgabe.h"
#include "Durchlauf.h"
#include "EigenesX11.h"
#include "Testdienste.h"
#include "desktop/Fenster.h"

#include <QDateTime>
#include <QDir>
#include <QRect>
#include <algorithm>
#include <memory>

// Waits for a condition of a run; fails with what it waited for.
#define WARTE(programm, was, ...)                                                                                      \
    do {                                                                                                               \
        const QString fehler_ = (programm).warteAuf(was, __VA_ARGS__);                                                 \
        QVERIFY2(fehler_.isEmpty(), qPrintable(fehler_));                                                              \
    } while (false)
#define WARTE_LANG(programm, was, ...)                                                                                 \
    do {                                                                                                               \
        const QString fehler_ = (programm).warteAuf(was, __VA_ARGS__, durchlauf::ArbeitMs);                            \
        QVERIFY2(fehler_.isEmpty(), qPrintable(fehler_));                                                              \
    } while (false)
// Nothing went wrong with the run's dialogs.
#define DIALOGE_OK(programm)                                                                                           \
    QVERIFY2((programm).probleme().isEmpty(), qPrintable((programm).probleme().join(QLatin1Char('\n'))))

namespace durchlauf {

inline QJsonObject antwort(const char *text, const char *antwortText)
{
    return {{QStringLiteral("text"), QString::fromUtf8(text)},
            {QStringLiteral("antwort"), QString::fromUtf8(antwortText)}};
}

// A word no other run prints.
inline QString marke(const char *wort)
{
    static int n = 0;
    return QStringLiteral("%1%2x%3").arg(QLatin1String(wort)).arg(QCoreApplication::applicationPid()).arg(++n);
}

// The program's main window on the desktop; 0 until it is there.
inline desktop::FensterId hauptfenster()
{
    for (desktop::FensterId f : desktop::FensterVonOben()) {
        if (desktop::Titel(f).startsWith(QLatin1String("TOLVAR Velmarisk"))) {
            return f;
        }
    }
    return 0;
}

inline QRect rechteck(const QJsonObject &karte, const QString &name)
{
    const QJsonArray r = karte.value(name).toArray();
    return {r.at(0).toInt(), r.at(1).toInt(), r.at(2).toInt(), r.at(3).toInt()};
}

// A point of the named widget that no other window of the program covers.
inline QPoint freieStelle(const QJsonObject &karte, const QString &name)
{
    const QString eigenes = name.section(QLatin1Char('/'), 0, 0);
    QList<QRect> andere;
    for (auto it = karte.begin(); it != karte.end(); ++it) {
        const QString fenster = it.key().section(QLatin1Char('/'), 0, 0);
        if (fenster != eigenes && it.key() == fenster + QLatin1Char('/') + fenster) {
            andere << rechteck(karte, it.key());
        }
    }
    const QRect r = rechteck(karte, name).adjusted(10, 10, -10, -10);
    for (int y = r.top(); y <= r.bottom(); y += 20) {
        for (int x = r.left(); x <= r.right(); x += 20) {
            if (std::none_of(andere.begin(), andere.end(), [&](const QRect &a) { return a.contains(x, y); })) {
                return {x, y};
            }
        }
    }
    return {};
}

inline void klickenBei(Programm &p, QPoint stelle)
{
    // A move with --sync waits for the pointer to move: it must not be
    // there already.
    p.xdotool({QStringLiteral("mousemove"), QStringLiteral("--sync"), QString::number(stelle.x() + 5),
               QString::number(stelle.y() + 5)});
    p.xdotool({QStringLiteral("mousemove"), QStringLiteral("--sync"), QString::number(stelle.x()),
               QString::number(stelle.y()), QStringLiteral("click"), QStringLiteral("1")});
    p.ruhe();
}

// A tool or service the run needs is missing: the running test is skipped,
// or failed where the services are required. The caller returns.
inline void dienstFehltMelden(const QString &grund)
{
    if (testsupport::diensteSindPflicht()) {
        QTest::qFail(qPrintable(testsupport::dienstPflichtText(grund)), __FILE__, __LINE__);
    } else {
        testsupport::dienstFehltWarnen(grund);
        QTest::qSkip(qPrintable(grund), __FILE__, __LINE__);
    }
}

// A server of the test's own with a window manager, for what only a window
// manager shows (ownership of windows, their stacking). Without one the
// test is skipped (failed where the services are required) and this is
// nullptr: the caller returns.
inline std::unique_ptr<testsupport::EigenesXvfb> mitFensterManager()
{
    auto xw = std::make_unique<testsupport::EigenesXvfb>(QStringLiteral("1600x1000x24"));
    if (!xw->laeuft() || !xw->fensterManagerStarten()) {
        dienstFehltMelden(QStringLiteral("Xvfb oder openbox fehlen (scripts/install-deps.sh)"));
        return nullptr;
    }
    return xw;
}

} // namespace durchlauf
