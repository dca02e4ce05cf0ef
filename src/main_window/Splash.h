#pragma once
// The wait window shown while the program starts: a picture and a status
// bar whose first panel names the current step. It has no logic of its own.
// In a namespace: poppler's rasterizer has a global class of the same name.

#include <QWidget>

class QLabel;
class QStatusBar;

namespace hauptfenster {

class Splash : public QWidget
{
    Q_OBJECT
public:
    explicit Splash(QWidget *parent = nullptr);

    // Writes the step's name into the first panel and repaints at once.
    void Status(const QString &text);
    QString StatusText() const;

private:
    QLabel *m_bild = nullptr;
    QLabel *m_panel1 = nullptr;
    QStatusBar *m_statusBar = nullptr;
};

} // namespace hauptfenster
