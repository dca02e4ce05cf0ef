/*
 * Two line edits. GTMaskText puts every input through a validator that rewrites it with maskiert,
 * so typed and set text follow the mask last given to setMask. GTMaskDate uses Qt's input mask for
 * a "dd.mm.yy" text and converts between that text and a QDate. Two-digit years 00 to 29 are read
 * as 2000 to 2029.
 */
#include "widgets/MaskEdit.h"

#include <QValidator>

namespace widgets {

namespace {
class MaskenPruefer : public QValidator
{
public:
    explicit MaskenPruefer(GTMaskText *feld)
        : QValidator(feld)
        , m_feld(feld)
    {}
    State validate(QString &eingabe, int &pos) const override
    {
        // The validator never rejects input. It replaces the input with its masked form and always
        // answers Acceptable.
        const QString neu = m_feld->maskiert(eingabe);
        // When masking shortens the text, the caret is held inside it: "12a3" under "999999"
        // becomes "123", and a caret at 4 moves to 3.
        if (neu.size() != eingabe.size())
            pos = std::min(pos, int(neu.size()));
        eingabe = neu;
        return Acceptable;
    }

private:
    GTMaskText *m_feld;
};
} // namespace

GTMaskText::GTMaskText(QWidget *parent)
    : QLineEdit(parent)
{
    setValidator(new MaskenPruefer(this));
}

void GTMaskText::setMask(const QString &maske)
{
    m_maske = maske;
    // ">" counts only as a leading prefix. The rest of the mask is the list of places, one
    // character each.
    m_gross = maske.startsWith(QLatin1Char('>'));
    m_plaetze = m_gross ? maske.mid(1) : maske;
    // With no places the length is limited only to 32767. The current text is masked again under
    // the new mask.
    setMaxLength(m_plaetze.isEmpty() ? 32767 : int(m_plaetze.size()));
    setText(maskiert(text()));
}

QString GTMaskText::maskiert(const QString &text) const
{
    QString r;
    for (const QChar c : text) {
        // Once every place is filled the rest of the text is cut off.
        if (!m_plaetze.isEmpty() && r.size() >= m_plaetze.size())
            break;
        // With an empty mask every character is treated as a "C" place.
        const QChar platz = m_plaetze.isEmpty() ? QChar(u'C') : m_plaetze.at(r.size());
        // A "9" place admits only ASCII digits. Other characters are skipped rather than ending
        // the loop, so later digits move forward; any other place letter admits anything.
        if (platz == QLatin1Char('9') && !(c.isDigit() && c.unicode() < 128))
            continue;
        r += m_gross ? c.toUpper() : c;
    }
    // Upper-casing "ß" gives "ß" in Qt; keep it, the search form folds it.
    return r;
}

void GTMaskText::setzeText(const QString &text)
{
    setText(maskiert(text));
    // The caret goes after the masked text, which may be shorter than the argument.
    setCursorPosition(int(this->text().size()));
}

GTMaskDate::GTMaskDate(QWidget *parent)
    : QLineEdit(parent)
{
    setInputMask(QStringLiteral("99.99.99;_"));
    // The blank shows as a space, as in the original control.
    setInputMask(QStringLiteral("99.99.99; "));
}

QString GTMaskDate::DateText() const
{
    // displayText contains the mask's dots and blanks, so a partly filled box such as "15.04.  "
    // gives "15.04." once trailing blanks are dropped.
    QString t = displayText();
    while (t.endsWith(QLatin1Char(' ')))
        t.chop(1);
    return t;
}

void GTMaskDate::setDateText(const QString &text)
{
    const QString t = text.trimmed();
    // The four-digit year is tried first. The two-digit form is tried only for an 8-character text
    // such as "15.04.03", and years that Qt reads as 1900 to 1929 are moved to 2000 to 2029.
    QDate d = QDate::fromString(t, QStringLiteral("dd.MM.yyyy"));
    if (!d.isValid() && t.size() == 8) {
        d = QDate::fromString(t, QStringLiteral("dd.MM.yy"));
        if (d.isValid() && d.year() < 1930)
            d = d.addYears(100);
    }
    // ".  ." is the empty box's "  .  ." after trimming. Any other text that is not a date has its
    // digits fed into the mask's places from the left.
    if (!d.isValid() && !t.isEmpty() && t != QLatin1String(".  .")) {
        // A partial text as typed: digits go to their places.
        QString ziffern;
        for (const QChar c : text)
            if (c.isDigit())
                ziffern += c;
        setText(ziffern);
    } else {
        // The input mask puts the six digits into its places, so "ddMMyy" without dots shows as
        // "15.04.03". An invalid or empty input empties the box.
        setText(d.isValid() ? d.toString(QStringLiteral("ddMMyy")) : QString());
    }
    setCursorPosition(int(DateText().size()));
}

QDate GTMaskDate::Value() const
{
    const QString t = DateText();
    // Only a complete "dd.MM.yy" text has 8 characters; a partial text gives a null date.
    if (t.size() != 8)
        return {};
    QDate d = QDate::fromString(t, QStringLiteral("dd.MM.yy"));
    // Two-digit years as the regional settings read them: 30 … 99 are 19xx.
    if (d.isValid() && d.year() < 1930)
        d = d.addYears(100);
    return d;
}

void GTMaskDate::setValue(const QDate &datum)
{
    setText(datum.isValid() ? datum.toString(QStringLiteral("ddMMyy")) : QString());
    setCursorPosition(int(DateText().size()));
}

} // namespace widgets
