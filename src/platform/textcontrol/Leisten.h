#pragma once
// The button bar, ruler and status bar of the editor. One of each serves
// any number of editors: each bar follows the editor bound to it last
// (TextControl::setButtonBarHandle etc. or binde()). The bars keep their
// own fixed heights.

#include <QPointer>
#include <QWidget>

class QComboBox;
class QFontComboBox;
class QLabel;
class QToolButton;

namespace textcontrol {

class TextControl;

// Base: the binding to one editor at a time.
class Leiste : public QWidget
{
    Q_OBJECT
public:
    explicit Leiste(QWidget *parent = nullptr);
    void binde(TextControl *editor);
    TextControl *gebunden() const { return m_editor; }

protected:
    virtual void auffrischen() = 0;

private:
    QPointer<TextControl> m_editor;
    QList<QMetaObject::Connection> m_verbindungen;
};

class ButtonBar : public Leiste
{
    Q_OBJECT
public:
    explicit ButtonBar(QWidget *parent = nullptr);

    QFontComboBox *schriftart;
    QComboBox *schriftgrad;
    QToolButton *fett;
    QToolButton *kursiv;
    QToolButton *unterstrichen;
    QToolButton *links;
    QToolButton *zentriert;
    QToolButton *rechts;
    QToolButton *blocksatz;

protected:
    void auffrischen() override;

private:
    void ausrichten(Qt::Alignment a);
    bool m_fuellt = false;
};

class Ruler : public Leiste
{
    Q_OBJECT
public:
    explicit Ruler(QWidget *parent = nullptr);
    QSize sizeHint() const override;

    // Ruler position (pixels) of a twips value measured from the text's left edge.
    double pixelVon(double twips) const;
    double twipsVon(double pixel) const;

protected:
    void auffrischen() override { update(); }
    void paintEvent(QPaintEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;

private:
    enum class Griff { Keiner, ErsteZeile, Links, Rechts, Tab };
    Griff m_griff = Griff::Keiner;
    int m_tabIndex = -1;
};

class StatusBar : public Leiste
{
    Q_OBJECT
public:
    explicit StatusBar(QWidget *parent = nullptr);
    QString text() const;

protected:
    void auffrischen() override;

private:
    QLabel *m_seite;
    QLabel *m_zeile;
    QLabel *m_spalte;
    QLabel *m_zoom;
};

} // namespace textcontrol
