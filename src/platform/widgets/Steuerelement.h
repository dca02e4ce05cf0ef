#pragma once
// Creating a control of a form: parent, object name, design geometry in
// twips and caption in one call; and the hourglass for the length of a scope.

#include "forms/TwipsGeometrie.h"

#include <QAbstractButton>
#include <QFontMetrics>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QString>
#include <type_traits>

namespace widgets {

template<class T>
T *Steuerelement(QWidget *parent, const QString &name, const runtime::TwipsRect &r, const QString &caption = {})
{
    auto *w = new T(parent);
    w->setObjectName(name);
    if constexpr (std::is_base_of_v<QGroupBox, T>)
        w->setTitle(caption);
    else if constexpr (std::is_base_of_v<QAbstractButton, T> || std::is_base_of_v<QLabel, T>)
        w->setText(caption);
    runtime::setzeTwipsGeometrie(w, r);
    return w;
}

// Shrinks the control's font (down to 6 points) until its text fits its
// width: captions laid out in twips for the original's narrower font.
inline void TextEinpassen(QWidget *w, const QString &text)
{
    QFont f = w->font();
    while (f.pointSizeF() > 6.0 && QFontMetrics(f).horizontalAdvance(text) > w->width()) {
        f.setPointSizeF(f.pointSizeF() - 0.5);
    }
    w->setFont(f);
}

// Name of element i of a control array: "txtParam(3)".
inline QString Element(const char *name, int i) { return QStringLiteral("%1(%2)").arg(QString::fromUtf8(name)).arg(i); }

// The mouse pointer shows the hourglass while the object lives.
class Sanduhr
{
public:
    Sanduhr() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~Sanduhr() { QGuiApplication::restoreOverrideCursor(); }
    Sanduhr(const Sanduhr &) = delete;
    Sanduhr &operator=(const Sanduhr &) = delete;
};

} // namespace widgets
