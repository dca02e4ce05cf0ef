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

extern char **environ;

namespace testsupport {

namespace {

QList<QPair<QByteArray, QByteArray>> umgebung()
{
    QList<QPair<QByteArray, QByteArray>> l;
    for (char **e = environ; e && *e; ++e) {
        const QByteArray eintrag(*e);
        const qsizetype gleich = eintrag.indexOf('=');
        if (gleich > 0) {
            l.append({eintrag.left(gleich), eintrag.mid(gleich + 1)});
        }
    }
    return l;
}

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
                const int ebene = QThread::currentThread()->loopLevel();
                QPointer<QWidget> fenster(w);
                QTimer::singleShot(0, w, [this, fenster, ebene] { pruefen(fenster, ebene); });
            }
        }
        return QObject::eventFilter(o, e);
    }

private:
    void pruefen(const QPointer<QWidget> &w, int ebene)
    {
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

UmgebungSichern::UmgebungSichern()
    : m_vorher(umgebung())
{}

UmgebungSichern::~UmgebungSichern()
{
    QList<QByteArray> vorherNamen;
    for (const auto &[name, wert] : std::as_const(m_vorher)) {
        vorherNamen.append(name);
        if (!qEnvironmentVariableIsSet(name.constData()) || qgetenv(name.constData()) != wert) {
            qputenv(name.constData(), wert);
        }
    }
    for (const auto &[name, wert] : umgebung()) {
        if (!vorherNamen.contains(name)) {
            qunsetenv(name.constData());
        }
    }
}

EigeneOrdner::EigeneOrdner()
    : m_wurzel(QDir::tempPath() + QStringLiteral("/vt-XXXXXX"))
{
    if (!m_wurzel.isValid()) {
        qFatal("Testordner nicht angelegt: %s", qPrintable(m_wurzel.errorString()));
    }
    const struct {
        const char *variable;
        const char *ordner;
    } ordner[] = {{"HOME", "home"},
                  {"TMPDIR", "tmp"},
                  {"XDG_CONFIG_HOME", "home/.config"},
                  {"XDG_DATA_HOME", "home/.local/share"},
                  {"XDG_STATE_HOME", "home/.local/state"},
                  {"XDG_CACHE_HOME", "home/.cache"}};
    for (const auto &o : ordner) {
        const QString pfad = m_wurzel.filePath(QString::fromLatin1(o.ordner));
        if (!QDir().mkpath(pfad)) {
            qFatal("Testordner %s nicht angelegt", qPrintable(pfad));
        }
        qputenv(o.variable, QFile::encodeName(pfad));
    }
    // Qt wants the runtime folder to be the user's alone.
    const QString laufzeit = m_wurzel.filePath(QStringLiteral("run"));
    QDir().mkpath(laufzeit);
    QFile::setPermissions(laufzeit, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(laufzeit));
}

EigeneOrdner::~EigeneOrdner() = default;

StrengeDialoge::StrengeDialoge(QCoreApplication &app)
{
    m_hook.setFehlermelder([this](const QString &t) { melden(t); });
    if (auto *gui = qobject_cast<QApplication *>(&app)) {
        m_waechter = std::make_unique<ModalWaechter>(m_hook);
        gui->installEventFilter(m_waechter.get());
    }
}

StrengeDialoge::~StrengeDialoge()
{
    if (m_waechter && QCoreApplication::instance()) {
        QCoreApplication::instance()->removeEventFilter(m_waechter.get());
    }
}

void StrengeDialoge::melden(const QString &text)
{
    if (QTest::currentTestFunction()) {
        QTest::qFail(qPrintable(text), __FILE__, __LINE__);
    } else {
        std::fprintf(stderr, "FAIL!  : außerhalb eines Tests: %s\n", qPrintable(text));
        m_fehlerAusserhalb = true;
    }
}

int StrengeDialoge::ergebnis(int qExecErgebnis) const
{
    return qExecErgebnis == 0 && m_fehlerAusserhalb ? 1 : qExecErgebnis;
}

} // namespace testsupport
