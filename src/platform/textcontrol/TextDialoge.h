#pragma once
// The control's own character, paragraph and tab-stop dialogs. They are
// shown through runtime::ZeigeModal; tests find them by object name.
// Lengths are shown in centimetres, spacing in points.

#include <QDialog>
#include <QList>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextOption>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QFontComboBox;
class QListWidget;

namespace textcontrol {

class Zeichendialog : public QDialog
{
    Q_OBJECT
public:
    static constexpr const char *Name = "TextControlZeichen";
    explicit Zeichendialog(const QTextCharFormat &f, QWidget *parent = nullptr);
    QTextCharFormat format() const;

    QFontComboBox *schriftart;
    QDoubleSpinBox *schriftgrad;
    QCheckBox *fett;
    QCheckBox *kursiv;
    QCheckBox *unterstrichen;
    QCheckBox *durchgestrichen;
    QComboBox *farbe;
};

class Absatzdialog : public QDialog
{
    Q_OBJECT
public:
    static constexpr const char *Name = "TextControlAbsatz";
    explicit Absatzdialog(const QTextBlockFormat &f, QWidget *parent = nullptr);
    QTextBlockFormat format() const;

    QComboBox *ausrichtung;
    QDoubleSpinBox *einzugLinks;
    QDoubleSpinBox *einzugRechts;
    QDoubleSpinBox *ersteZeile;
    QDoubleSpinBox *abstandVor;
    QDoubleSpinBox *abstandNach;
    QComboBox *zeilenabstand;
};

class Tabdialog : public QDialog
{
    Q_OBJECT
public:
    static constexpr const char *Name = "TextControlTabstopp";
    explicit Tabdialog(const QList<QTextOption::Tab> &tabs, QWidget *parent = nullptr);
    // Tab stops in document units, sorted.
    QList<QTextOption::Tab> tabs() const { return m_tabs; }

    QDoubleSpinBox *position;
    QComboBox *art;
    QListWidget *liste;
    void setzen();
    void loeschen();
    void alleLoeschen();

private:
    void listeFuellen();
    QList<QTextOption::Tab> m_tabs;
};

// Centimetres and document units (1/96 inch).
double cmZuEinheit(double cm);
double einheitZuCm(double einheit);

} // namespace textcontrol
