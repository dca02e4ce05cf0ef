#pragma once
// A page picture of the print preview: paints through its window and
// reports a released mouse button with the point in twips.

#include <QWidget>

class frmPrintPreview;

class Seitenbild : public QWidget
{
    Q_OBJECT
public:
    Seitenbild(frmPrintPreview &form, QWidget *parent);

signals:
    void MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift, double x, double y);

protected:
    void paintEvent(QPaintEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;

private:
    frmPrintPreview &m_form;
};
