/*
 * A wait window with a centred label and a status bar whose single stretching label names the
 * current step. Status sets that text and repaints at once while the window is visible, so each
 * step appears even while startup keeps the event loop busy.
 */
#include "main_window/Splash.h"

#include <QApplication>
#include <QLabel>
#include <QStatusBar>
#include <QStyle>
#include <QVBoxLayout>

namespace hauptfenster {

Splash::Splash(QWidget *parent)
    : QWidget(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::CustomizeWindowHint)
{
    setObjectName(QStringLiteral("Splash"));
    setWindowTitle(QStringLiteral("Bitte warten..."));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_bild = new QLabel(this);
    m_bild->setObjectName(QStringLiteral("Image1"));
    m_bild->setAlignment(Qt::AlignCenter);
    m_bild->setMinimumSize(360, 140);
    m_bild->setText(QStringLiteral("<div style='font-size:20pt'><b>TOLVAR</b> Velmarisk</div>"));
    layout->addWidget(m_bild, 1);
    m_statusBar = new QStatusBar(this);
    m_statusBar->setObjectName(QStringLiteral("StatusBar1"));
    m_statusBar->setSizeGripEnabled(false);
    m_panel1 = new QLabel(m_statusBar);
    m_statusBar->addWidget(m_panel1, 1);
    layout->addWidget(m_statusBar);
}

void Splash::Status(const QString &text)
{
    m_panel1->setText(text);
    // repaint draws at once instead of queueing an update; a hidden window only keeps the text for
    // StatusText.
    if (isVisible()) {
        repaint();
    }
}

QString Splash::StatusText() const { return m_panel1->text(); }

} // namespace hauptfenster
