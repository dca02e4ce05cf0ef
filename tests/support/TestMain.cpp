/*
 * Sets up the strict default dialog hook for test programs. The hook's failures are routed to
 * melden, which fails the current test function; outside any test function it prints to stderr and
 * records the failure for the exit code. With a QApplication, an application-wide event filter
 * watches for modal windows shown without the hook. Each such window is checked once, when the
 * event loop next runs; if it is then blocking a deeper loop, it is reported and dismissed.
 */
#include "TestMain.h"

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QPointer>
#include <QThread>
#include <QTimer>
#include <QWidget>

#include <cstdio>

namespace testsupport {

namespace {

// Modal windows shown past the hook: when one is still open once an event
// loop deeper than the one it was shown from runs, it is blocking that loop.
class ModalWaechter : public QObject
{
public:
    explicit ModalWaechter(ScriptedDialogs &hook)
        : m_hook(hook)
    {}

protected:
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (e->type() == QEvent::Show && o->isWidgetType()) {
            auto *w = static_cast<QWidget *>(o);
            if (w->isWindow() && (w->isModal() || w->testAttribute(Qt::WA_ShowModal))) {
                // The loop level at show time is kept for later. For example, a dialog's exec
                // shows the window at level 1 and then runs level 2; the zero-delay timer fires
                // inside level 2, which marks the window as blocking.
                const int ebene = QThread::currentThread()->loopLevel();
                // With the QPointer, a window deleted before the check is seen as null.
                QPointer<QWidget> fenster(w);
                QTimer::singleShot(0, w, [this, fenster, ebene] { pruefen(fenster, ebene); });
            }
        }
        return QObject::eventFilter(o, e);
    }

private:
    void pruefen(const QPointer<QWidget> &w, int ebene)
    {
        // A check that runs at the same or a shallower level means that showing the window started
        // no blocking loop.
        if (!w || !w->isVisible() || QThread::currentThread()->loopLevel() <= ebene) {
            return;
        }
        if (const auto &melder = m_hook.fehlermelder()) {
            melder(QStringLiteral("Modales Fenster am Dialog-Hook vorbei: %1 \"%2\"")
                       .arg(w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className())
                                                      : w->objectName(),
                            w->windowTitle()));
        }
        // Escape picks a box's cancel button or rejects a dialog; what has
        // neither is closed.
        QKeyEvent druck(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QCoreApplication::sendEvent(w, &druck);
        QKeyEvent los(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier);
        QCoreApplication::sendEvent(w, &los);
        // Checked again because handling the key may already have closed or deleted the window.
        if (w && w->isVisible()) {
            if (auto *d = qobject_cast<QDialog *>(w.data())) {
                d->done(QDialog::Rejected);
            } else {
                w->close();
            }
        }
    }

    ScriptedDialogs &m_hook;
};

} // namespace

StrengeDialoge::StrengeDialoge(QCoreApplication &app)
{
    m_hook.setFehlermelder([this](const QString &t) { melden(t); });
    // Only a QApplication has widgets; a QCoreApplication gets no watcher.
    if (auto *gui = qobject_cast<QApplication *>(&app)) {
        m_waechter = std::make_unique<ModalWaechter>(m_hook);
        gui->installEventFilter(m_waechter.get());
    }
}

StrengeDialoge::~StrengeDialoge()
{
    // Skipped when the application object no longer exists.
    if (m_waechter && QCoreApplication::instance()) {
        QCoreApplication::instance()->removeEventFilter(m_waechter.get());
    }
}

void StrengeDialoge::melden(const QString &text)
{
    // There is no current test function while the test object is made or destroyed.
    if (QTest::currentTestFunction()) {
        QTest::qFail(qPrintable(text), __FILE__, __LINE__);
    } else {
        std::fprintf(stderr, "FAIL!  : außerhalb eines Tests: %s\n", qPrintable(text));
        m_fehlerAusserhalb = true;
    }
}

int StrengeDialoge::ergebnis(int qExecErgebnis) const
{
    // A passing run (0) becomes 1 when a failure happened outside the tests. A nonzero result from
    // qExec is kept as it is; for example, 3 stays 3.
    return qExecErgebnis == 0 && m_fehlerAusserhalb ? 1 : qExecErgebnis;
}

} // namespace testsupport
