#include "forms/Fensterhilfen.h"

#include <QApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QGridLayout>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QPointer>
#include <QScreen>
#include <QSpacerItem>
#include <QTranslator>
#include <QWindow>

namespace runtime {

void AlsPasswortFeld(QLineEdit *feld)
{
    feld->setEchoMode(QLineEdit::Password);
    // The style's own mask character is a bullet; the program shows "*".
    feld->setStyleSheet(QStringLiteral("lineedit-password-character: 42"));
}

int TitelBreite(const QString &titel)
{
    // Window managers draw titles in a bold face of about the dialog font's
    // size; the icon and the three frame buttons take about eight text heights.
    QFont schrift = QApplication::font("QMdiSubWindowTitleBar");
    schrift.setBold(true);
    const QFontMetrics fm(schrift);
    return fm.horizontalAdvance(titel) + 8 * fm.height();
}

void TitelPlatzGeben(QWidget *fenster)
{
    const int breite = TitelBreite(fenster->windowTitle());
    if (fenster->minimumWidth() < breite) {
        fenster->setMinimumWidth(breite);
    }
}

void TitelPlatzGeben(QMessageBox *box)
{
    // QMessageBox fixes its own size from its layout; a spacer row under the
    // contents is the width it cannot go below.
    auto *gitter = qobject_cast<QGridLayout *>(box->layout());
    if (!gitter) {
        return;
    }
    auto *platz = new QSpacerItem(TitelBreite(box->windowTitle()), 0, QSizePolicy::Minimum, QSizePolicy::Fixed);
    gitter->addItem(platz, gitter->rowCount(), 0, 1, gitter->columnCount());
}

bool DeutscheQtTexteLaden()
{
    static QPointer<QTranslator> geladen;
    if (geladen) {
        return true;
    }
    auto uebersetzung = std::make_unique<QTranslator>();
    if (!uebersetzung->load(QLocale(QLocale::German, QLocale::Germany), QStringLiteral("qtbase"), QStringLiteral("_"),
                            QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        return false;
    }
    geladen = uebersetzung.get();
    uebersetzung->setParent(qApp);
    QCoreApplication::installTranslator(uebersetzung.release());
    return true;
}

namespace {

class Fensterfolge : public QObject
{
public:
    QList<QPointer<QWidget>> gezeigt;

    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (e->type() == QEvent::Show && o->isWidgetType()) {
            auto *w = static_cast<QWidget *>(o);
            if (w->isWindow() && !gezeigt.contains(w)) {
                gezeigt.append(w);
            }
        }
        return false;
    }
};

Fensterfolge *folge()
{
    static QPointer<Fensterfolge> f;
    if (!f && qApp) {
        f = new Fensterfolge;
        f->setParent(qApp);
        qApp->installEventFilter(f);
    }
    return f;
}

} // namespace

void FensterfolgeVerfolgen() { folge(); }

QList<QWidget *> FensterInOeffnungsfolge()
{
    QList<QWidget *> gezeigt;
    if (Fensterfolge *f = folge()) {
        f->gezeigt.removeAll(nullptr);
        for (const QPointer<QWidget> &w : std::as_const(f->gezeigt)) {
            gezeigt.append(w.data());
        }
    }
    QList<QWidget *> liste;
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (!gezeigt.contains(w)) {
            liste.append(w);
        }
    }
    const QWidgetList alle = QApplication::topLevelWidgets();
    for (QWidget *w : std::as_const(gezeigt)) {
        // A window that has become a child since is no longer closed on its own.
        if (alle.contains(w)) {
            liste.append(w);
        }
    }
    return liste;
}

void NichtblockierendZeigen(QWidget *fenster)
{
    fenster->setWindowFlag(Qt::Window);
    fenster->setAttribute(Qt::WA_DeleteOnClose);
    fenster->show();
    fenster->raise();
    fenster->activateWindow();
}

void ImBesitzZeigen(QWidget *fenster, QWidget *besitzer)
{
    QWidget *haupt = besitzer ? besitzer->window() : nullptr;
    if (haupt && !fenster->isVisible()) {
        if (fenster->windowType() == Qt::Window) {
            // On X11 only a window of the dialog kind names its owner to the
            // window manager (WM_TRANSIENT_FOR); it keeps the frame buttons of
            // a normal window.
            fenster->setWindowFlags((fenster->windowFlags() & ~Qt::WindowType_Mask) | Qt::Dialog
                                    | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
        }
        // On the window handle, not as the widget's parent: a window that
        // another object keeps (the log-in dialog) is owned without being
        // deleted with its owner.
        fenster->winId();
        haupt->winId();
        fenster->windowHandle()->setTransientParent(haupt->windowHandle());
        if (!fenster->testAttribute(Qt::WA_Resized)) {
            fenster->adjustSize();
        }
        QRect ziel(QPoint(), fenster->frameGeometry().size());
        ziel.moveCenter(haupt->frameGeometry().center());
        if (const QScreen *bildschirm = haupt->screen()) {
            const QRect frei = bildschirm->availableGeometry();
            ziel.moveLeft(qBound(frei.left(), ziel.left(), qMax(frei.left(), frei.right() - ziel.width())));
            ziel.moveTop(qBound(frei.top(), ziel.top(), qMax(frei.top(), frei.bottom() - ziel.height())));
        }
        fenster->move(ziel.topLeft());
    }
    fenster->show();
    fenster->raise();
    fenster->activateWindow();
}

} // namespace runtime
