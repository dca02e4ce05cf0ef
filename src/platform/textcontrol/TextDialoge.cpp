/*
 * Builds the modal dialogs for character format, paragraph format and tab stops, plus the
 * TextControl members that show them and apply the result. Each dialog is filled from the format
 * at the caret when it is built. After OK, format() or tabs() returns a fresh format, which is
 * merged into the active part through zeichenformatAnwenden or absatzformatAnwenden. Lengths are
 * shown in centimetres and points and stored in document units, converted by the cm and point
 * helpers. The tab dialog edits a sorted copy of the stop list and rebuilds its list view after
 * every change.
 */
#include "textcontrol/TextDialoge.h"

#include "forms/DialogHook.h"
#include "textcontrol/TextControl.h"
#include "textengine/TextInhalt.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFontComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace textcontrol {

// 567 twips make one centimetre. Example: 2 cm is 1134 twips, divided by TwipsProEinheit.
double cmZuEinheit(double cm) { return cm * 567.0 / TwipsProEinheit; }
double einheitZuCm(double einheit) { return einheit * TwipsProEinheit / 567.0; }

namespace {

// Treats document units as 96 per inch, so 16 units show as 12 pt.
constexpr double kPunktProEinheit = 72.0 / 96.0;

QDoubleSpinBox *zahlfeld(double min, double max, double wert, const QString &einheit, int stellen = 2)
{
    auto *f = new QDoubleSpinBox;
    // German locale, so values show and parse with a decimal comma. The range is set before the
    // value, so an out-of-range starting value is clamped.
    f->setLocale(QLocale(QLocale::German, QLocale::Germany));
    f->setRange(min, max);
    f->setDecimals(stellen);
    // Fields with decimals step by 0.1; whole-number fields step by 1.
    f->setSingleStep(stellen ? 0.1 : 1);
    f->setSuffix(einheit);
    f->setValue(wert);
    return f;
}

QDialogButtonBox *knoepfe(QDialog *dlg)
{
    auto *k = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    k->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
    k->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Abbrechen"));
    QObject::connect(k, &QDialogButtonBox::accepted, dlg, &QDialog::accept);
    QObject::connect(k, &QDialogButtonBox::rejected, dlg, &QDialog::reject);
    return k;
}

// Offered text colours. Values are QRgb 0xRRGGBB, unlike the VB 0x00BBGGRR of ForeColor.
struct Farbe {
    const char *name;
    QRgb wert;
};
const Farbe kFarben[] = {
    {"Schwarz", 0x000000}, {"Rot", 0xff0000},  {"Grün", 0x008000}, {"Blau", 0x0000ff},
    {"Gelb", 0xffff00},    {"Grau", 0x808080}, {"Weiß", 0xffffff},
};

// The order matches the indices of tabTyp and tabIndex.
const char *const kTabArten[] = {"Links", "Rechts", "Zentriert", "Dezimal"};

// Index 3 (Dezimal) is a delimiter tab; setzen gives it a comma. Any unknown index falls back to a
// left tab.
QTextOption::TabType tabTyp(int i)
{
    switch (i) {
    case 1:
        return QTextOption::RightTab;
    case 2:
        return QTextOption::CenterTab;
    case 3:
        return QTextOption::DelimiterTab;
    default:
        return QTextOption::LeftTab;
    }
}

int tabIndex(QTextOption::TabType t)
{
    switch (t) {
    case QTextOption::RightTab:
        return 1;
    case QTextOption::CenterTab:
        return 2;
    case QTextOption::DelimiterTab:
        return 3;
    default:
        return 0;
    }
}

} // namespace

Zeichendialog::Zeichendialog(const QTextCharFormat &f, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QLatin1String(Name));
    setWindowTitle(QStringLiteral("Zeichen"));
    schriftart = new QFontComboBox;
    const QStringList fam = f.fontFamilies().toStringList();
    // A format without a family starts with Liberation Sans; one without a size (0) starts at 12
    // pt.
    schriftart->setCurrentFont(QFont(fam.isEmpty() ? QStringLiteral("Liberation Sans") : fam.first()));
    schriftgrad = zahlfeld(1, 1638, f.fontPointSize() > 0 ? f.fontPointSize() : 12, QStringLiteral(" pt"), 1);
    fett = new QCheckBox(QStringLiteral("&Fett"));
    fett->setChecked(f.fontWeight() >= QFont::Bold);
    kursiv = new QCheckBox(QStringLiteral("&Kursiv"));
    kursiv->setChecked(f.fontItalic());
    unterstrichen = new QCheckBox(QStringLiteral("&Unterstrichen"));
    unterstrichen->setChecked(f.fontUnderline());
    durchgestrichen = new QCheckBox(QStringLiteral("&Durchgestrichen"));
    durchgestrichen->setChecked(f.fontStrikeOut());
    farbe = new QComboBox;
    // A format without a foreground brush counts as black (0). Alpha is stripped so the value
    // compares with the list.
    const QRgb jetzt = f.foreground().style() == Qt::NoBrush ? 0 : (f.foreground().color().rgb() & 0xffffff);
    for (const Farbe &fb : kFarben) {
        farbe->addItem(QString::fromUtf8(fb.name), QVariant::fromValue(uint(fb.wert)));
        // A colour not in the list leaves the first entry (Schwarz) selected, because adding to an
        // empty combo box selects index 0. Such a colour is returned as black.
        if (fb.wert == jetzt) {
            farbe->setCurrentIndex(farbe->count() - 1);
        }
    }
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("&Schriftart:"), schriftart);
    form->addRow(QStringLiteral("Schrift&grad:"), schriftgrad);
    form->addRow(QStringLiteral("&Farbe:"), farbe);
    form->addRow(fett);
    form->addRow(kursiv);
    form->addRow(unterstrichen);
    form->addRow(durchgestrichen);
    auto *v = new QVBoxLayout(this);
    v->addLayout(form);
    v->addWidget(knoepfe(this));
}

QTextCharFormat Zeichendialog::format() const
{
    // Every property is set, so merging overwrites font, size, styles and colour across the whole
    // selection, including properties the user did not touch.
    QTextCharFormat f;
    f.setFontFamilies(QStringList{schriftart->currentFont().family()});
    f.setFontPointSize(schriftgrad->value());
    f.setFontWeight(fett->isChecked() ? QFont::Bold : QFont::Normal);
    f.setFontItalic(kursiv->isChecked());
    f.setFontUnderline(unterstrichen->isChecked());
    f.setFontStrikeOut(durchgestrichen->isChecked());
    f.setForeground(QColor::fromRgb(QRgb(farbe->currentData().toUInt())));
    return f;
}

Absatzdialog::Absatzdialog(const QTextBlockFormat &f, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QLatin1String(Name));
    setWindowTitle(QStringLiteral("Absatz"));
    ausrichtung = new QComboBox;
    ausrichtung->addItems(
        {QStringLiteral("Links"), QStringLiteral("Zentriert"), QStringLiteral("Rechts"), QStringLiteral("Blocksatz")});
    const Qt::Alignment a = f.alignment() & Qt::AlignHorizontal_Mask;
    // HCenter is tested before Right and Justify, and anything unmatched shows as Links.
    ausrichtung->setCurrentIndex(a & Qt::AlignHCenter ? 1 : a & Qt::AlignRight ? 2 : a & Qt::AlignJustify ? 3 : 0);
    einzugLinks = zahlfeld(0, 50, einheitZuCm(f.leftMargin()), QStringLiteral(" cm"));
    einzugRechts = zahlfeld(0, 50, einheitZuCm(f.rightMargin()), QStringLiteral(" cm"));
    ersteZeile = zahlfeld(-50, 50, einheitZuCm(f.textIndent()), QStringLiteral(" cm"));
    // Spacing is shown in points and stored in units via kPunktProEinheit.
    abstandVor = zahlfeld(0, 500, f.topMargin() * kPunktProEinheit, QStringLiteral(" pt"), 1);
    abstandNach = zahlfeld(0, 500, f.bottomMargin() * kPunktProEinheit, QStringLiteral(" pt"), 1);
    zeilenabstand = new QComboBox;
    zeilenabstand->addItems({QStringLiteral("Einfach"), QStringLiteral("1,5 Zeilen"), QStringLiteral("Doppelt")});
    // Only proportional heights are recognised; anything else shows as single. Example: 175 %
    // shows as 1,5 Zeilen and 120 % as Einfach, and OK writes back 150 or 100.
    const double h = f.lineHeightType() == QTextBlockFormat::ProportionalHeight ? f.lineHeight() : 100;
    zeilenabstand->setCurrentIndex(h >= 200 ? 2 : h >= 150 ? 1 : 0);
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("&Ausrichtung:"), ausrichtung);
    form->addRow(QStringLiteral("Einzug &links:"), einzugLinks);
    form->addRow(QStringLiteral("Einzug &rechts:"), einzugRechts);
    form->addRow(QStringLiteral("&Erste Zeile:"), ersteZeile);
    form->addRow(QStringLiteral("Abstand &vor:"), abstandVor);
    form->addRow(QStringLiteral("Abstand &nach:"), abstandNach);
    form->addRow(QStringLiteral("&Zeilenabstand:"), zeilenabstand);
    auto *v = new QVBoxLayout(this);
    v->addLayout(form);
    v->addWidget(knoepfe(this));
}

QTextBlockFormat Absatzdialog::format() const
{
    QTextBlockFormat f;
    const Qt::Alignment arten[] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight, Qt::AlignJustify};
    // The clamp keeps an index of -1 (no selection) inside the table.
    f.setAlignment(arten[std::clamp(ausrichtung->currentIndex(), 0, 3)]);
    f.setLeftMargin(cmZuEinheit(einzugLinks->value()));
    f.setRightMargin(cmZuEinheit(einzugRechts->value()));
    f.setTextIndent(cmZuEinheit(ersteZeile->value()));
    f.setTopMargin(abstandVor->value() / kPunktProEinheit);
    f.setBottomMargin(abstandNach->value() / kPunktProEinheit);
    const int hoehen[] = {100, 150, 200};
    f.setLineHeight(hoehen[std::clamp(zeilenabstand->currentIndex(), 0, 2)], QTextBlockFormat::ProportionalHeight);
    return f;
}

// m_tabs is a working copy of the stops. The caller reads the result through tabs() only after OK.
Tabdialog::Tabdialog(const QList<QTextOption::Tab> &tabs, QWidget *parent)
    : QDialog(parent)
    , m_tabs(tabs)
{
    setObjectName(QLatin1String(Name));
    setWindowTitle(QStringLiteral("Tabstopps"));
    position = zahlfeld(0, 100, 0, QStringLiteral(" cm"));
    art = new QComboBox;
    for (const char *a : kTabArten) {
        art->addItem(QString::fromLatin1(a));
    }
    liste = new QListWidget;
    auto *setzenKnopf = new QPushButton(QStringLiteral("&Setzen"));
    auto *loeschenKnopf = new QPushButton(QStringLiteral("&Löschen"));
    auto *alleKnopf = new QPushButton(QStringLiteral("&Alle löschen"));
    connect(setzenKnopf, &QPushButton::clicked, this, &Tabdialog::setzen);
    connect(loeschenKnopf, &QPushButton::clicked, this, &Tabdialog::loeschen);
    connect(alleKnopf, &QPushButton::clicked, this, &Tabdialog::alleLoeschen);
    // Selecting a row loads that stop into the fields, so it can be changed and set again. Rows
    // match m_tabs indices because listeFuellen adds them in order.
    connect(liste, &QListWidget::currentRowChanged, this, [this](int zeile) {
        if (zeile >= 0 && zeile < m_tabs.size()) {
            position->setValue(einheitZuCm(m_tabs[zeile].position));
            art->setCurrentIndex(tabIndex(m_tabs[zeile].type));
        }
    });
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("&Position:"), position);
    form->addRow(QStringLiteral("&Ausrichtung:"), art);
    auto *knopfReihe = new QHBoxLayout;
    knopfReihe->addWidget(setzenKnopf);
    knopfReihe->addWidget(loeschenKnopf);
    knopfReihe->addWidget(alleKnopf);
    auto *v = new QVBoxLayout(this);
    v->addLayout(form);
    v->addLayout(knopfReihe);
    v->addWidget(liste);
    v->addWidget(knoepfe(this));
    listeFuellen();
}

void Tabdialog::setzen()
{
    const double pos = cmZuEinheit(position->value());
    // A stop within half a unit of the new position is replaced, not duplicated. Example: an
    // existing stop at 100.2 is removed when 100.5 is set.
    m_tabs.erase(std::remove_if(m_tabs.begin(), m_tabs.end(),
                                [pos](const QTextOption::Tab &t) { return std::abs(t.position - pos) < 0.5; }),
                 m_tabs.end());
    QTextOption::Tab t(pos, tabTyp(art->currentIndex()),
                       tabTyp(art->currentIndex()) == QTextOption::DelimiterTab ? QChar(u',') : QChar());
    m_tabs.append(t);
    // Kept sorted by position, so the list and the stops given to the paragraph run left to right.
    std::sort(m_tabs.begin(), m_tabs.end(),
              [](const QTextOption::Tab &a, const QTextOption::Tab &b) { return a.position < b.position; });
    listeFuellen();
}

void Tabdialog::loeschen()
{
    // currentRow is -1 when nothing is selected, and then nothing is removed.
    const int z = liste->currentRow();
    if (z >= 0 && z < m_tabs.size()) {
        m_tabs.removeAt(z);
        listeFuellen();
    }
}

void Tabdialog::alleLoeschen()
{
    m_tabs.clear();
    listeFuellen();
}

void Tabdialog::listeFuellen()
{
    liste->clear();
    const QLocale de(QLocale::German, QLocale::Germany);
    for (const QTextOption::Tab &t : m_tabs) {
        // Example row: a stop at 2.5 cm of type left reads "2,50 cm  Links".
        liste->addItem(
            QStringLiteral("%1 cm  %2")
                .arg(de.toString(einheitZuCm(t.position), 'f', 2), QString::fromLatin1(kTabArten[tabIndex(t.type)])));
    }
}

// ---- the control's dialog members ------------------------------------------------------

bool TextControl::FontDialog()
{
    if (!bearbeitbar()) {
        return false;
    }
    // Prefilled from the caret's character format. On OK the whole result is merged into the
    // active part's selection.
    Zeichendialog dlg(textCursor().charFormat(), this);
    if (runtime::ZeigeModal(dlg) != QDialog::Accepted) {
        return false;
    }
    zeichenformatAnwenden(dlg.format());
    return true;
}

bool TextControl::ParagraphDialog()
{
    if (!bearbeitbar()) {
        return false;
    }
    // Every paragraph property the dialog sets is overwritten in each block the selection touches.
    Absatzdialog dlg(textCursor().blockFormat(), this);
    if (runtime::ZeigeModal(dlg) != QDialog::Accepted) {
        return false;
    }
    absatzformatAnwenden(dlg.format());
    return true;
}

bool TextControl::TabDialog()
{
    if (!bearbeitbar()) {
        return false;
    }
    Tabdialog dlg(textCursor().blockFormat().tabPositions(), this);
    if (runtime::ZeigeModal(dlg) != QDialog::Accepted) {
        return false;
    }
    // Only the tab list is set in this format, so merging changes the stops and leaves the other
    // paragraph properties alone.
    QTextBlockFormat f;
    f.setTabPositions(dlg.tabs());
    absatzformatAnwenden(f);
    return true;
}

} // namespace textcontrol
