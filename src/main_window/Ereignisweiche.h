#pragma once
// Internal: passes key-release and focus-out events of a control to a
// handler of the main window, as the original form's KeyUp and LostFocus
// events. A database error a handler does not catch itself shows the
// database error box; the window stays usable.

#include <QObject>
#include <QString>

#include <functional>

class Ereignisweiche : public QObject
{
public:
    using TastenHandler = std::function<void(int tastenCode, int umschalt)>;
    using FokusHandler = std::function<void()>;

    Ereignisweiche(QObject *eltern, QString vorgang);

    // The handlers of one control; either may be empty.
    void beobachten(QObject *steuerelement, TastenHandler taste, FokusHandler fokusWeg);

    // Runs a handler under the database error box.
    static void geschuetzt(const QString &vorgang, const std::function<void()> &handler);

protected:
    bool eventFilter(QObject *objekt, QEvent *ereignis) override;

private:
    struct Eintrag {
        QObject *steuerelement;
        TastenHandler taste;
        FokusHandler fokusWeg;
    };
    QList<Eintrag> m_eintraege;
    QString m_vorgang;
};

// Qt's key and modifiers as the original's key code and shift state
// (Enter 13, Home 36, letters and digits as their code; Shift 1, Ctrl 2, Alt 4).
int TastenCode(int qtTaste);
int Umschaltstatus(Qt::KeyboardModifiers m);
