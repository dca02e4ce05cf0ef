#pragma once
// Creating a control of the main window: parent, name, design geometry in
// twips and caption in one call.

#include "forms/TwipsGeometrie.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QString>
#include <type_traits>

namespace FMStartAufbau {

template <class T>
T *Steuerelement(QWidget *parent, const QString &name, const runtime::TwipsRect &r, const QString &caption = {})
{
    auto *w = new T(parent);
    w->setObjectName(name);
    if constexpr (std::is_base_of_v<QGroupBox, T>) {
        w->setTitle(caption);
    } else if constexpr (std::is_base_of_v<QAbstractButton, T> || std::is_base_of_v<QLabel, T>) {
        w->setText(caption);
    }
    runtime::setzeTwipsGeometrie(w, r);
    return w;
}

// Name of element i of a control array: "fr_Adresse(1)".
inline QString Element(const char *name, int i) { return QStringLiteral("%1(%2)").arg(QString::fromUtf8(name)).arg(i); }

} // namespace FMStartAufbau
