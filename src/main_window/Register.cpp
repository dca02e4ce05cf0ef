/*
 * A tab control made of a QTabBar above a styled frame; the window lays the tabs' frames over it.
 * Tab numbers are the bar's indices plus one, and setzeTab holds back Click through m_still while
 * it changes the tab.
 */
#include "main_window/Register.h"

#include <QFrame>
#include <QResizeEvent>
#include <QTabBar>

Register::Register(const QString &tabs, QWidget *parent)
    : QWidget(parent)
{
    m_flaeche = new QFrame(this);
    static_cast<QFrame *>(m_flaeche)->setFrameShape(QFrame::StyledPanel);
    m_leiste = new QTabBar(this);
    m_leiste->setDrawBase(false);
    m_leiste->setExpanding(false);
    // Each part between semicolons becomes one tab, empty parts included.
    for (const QString &t : tabs.split(QLatin1Char(';'))) {
        m_leiste->addTab(t);
    }
    connect(m_leiste, &QTabBar::currentChanged, this, [this] {
        if (!m_still) {
            emit Click();
        }
    });
}

int Register::Tab() const { return m_leiste->currentIndex() + 1; }

void Register::setzeTab(int tab)
{
    // currentChanged fires during setCurrentIndex itself, so the flag holds back Click for this
    // call only.
    m_still = true;
    m_leiste->setCurrentIndex(tab - 1);
    m_still = false;
}

int Register::Anzahl() const { return m_leiste->count(); }

QString Register::TabText(int tab) const { return m_leiste->tabText(tab - 1); }

void Register::resizeEvent(QResizeEvent *event)
{
    const int h = m_leiste->sizeHint().height();
    // The bar keeps a 4-pixel inset at each side and never grows past its preferred width; the
    // frame starts one pixel higher so that its edge lies under the bar.
    m_leiste->setGeometry(4, 0, std::min(event->size().width() - 8, m_leiste->sizeHint().width()), h);
    m_flaeche->setGeometry(0, h - 1, event->size().width(), std::max(0, event->size().height() - h + 1));
}
