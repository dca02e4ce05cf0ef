#pragma once
// Masked input boxes.
//
// GTMaskText: a text box with a mask of the forms toolkit: a leading ">"
// turns every typed letter to upper case, then one character per place:
// "C" any character, "9" a digit. ">CCCCCCCCCCCCCCCCCC" takes 18 characters
// in upper case, "999999" up to six digits. Text set from code is held to
// the mask the same way.
//
// GTMaskDate: a date box in the text form "15.04.03". Its DateText is the
// edited text with trailing blanks dropped, so the empty box gives exactly
// "  .  ."; Value is the date (null when the text is no complete date).
// Setting a text or a value puts the caret after the last character.

#include <QDate>
#include <QLineEdit>

namespace widgets {

class GTMaskText : public QLineEdit
{
    Q_OBJECT
public:
    explicit GTMaskText(QWidget *parent = nullptr);

    void setMask(const QString &maske);
    QString Mask() const { return m_maske; }
    // Text held to the mask (upper case, only admitted characters, cut).
    QString maskiert(const QString &text) const;
    // Sets the text (held to the mask) and puts the caret after it.
    void setzeText(const QString &text);

private:
    QString m_maske;
    bool m_gross = false;
    QString m_plaetze;
};

class GTMaskDate : public QLineEdit
{
    Q_OBJECT
public:
    explicit GTMaskDate(QWidget *parent = nullptr);

    static constexpr const char *LeererText = "  .  .";

    QString DateText() const;
    // Takes "15.04.03", "15.04.2003" or "" (empty box); other text empties it.
    void setDateText(const QString &text);
    QDate Value() const;
    void setValue(const QDate &datum);
};

} // namespace widgets
