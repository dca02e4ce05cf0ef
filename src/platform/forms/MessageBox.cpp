/*
 * Shows message boxes and input boxes whose style value packs the button set, icon and default
 * button into one int. Each call first fills a BoxRecord (line breaks made uniform, an empty title
 * replaced by standardTitel()) and gives it to the dialog hook when one is installed; only without
 * a hook is a real Qt dialog shown. knoepfe turns the button set into ordered result/label/role
 * entries, MeldungsFenster stores each entry's result on its button as the property "ergebnis",
 * and MsgBox reads that property back from the clicked button. abbruchErgebnis decides which
 * button Escape presses.
 */
#include "forms/MessageBox.h"
#include "forms/DialogHook.h"
#include "forms/Fensterhilfen.h"

#include <QApplication>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>

namespace runtime {

QString standardTitel() { return QStringLiteral("Velmarisk"); }

namespace {

QString zeilen(const QString &text)
{
    QString t = text;
    // CR LF must become LF before lone CRs are replaced; in the other order "\r\n" would become
    // "\n\n", two line breaks.
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return t;
}

struct Knopf {
    int result;
    const char *text;
    QMessageBox::ButtonRole role;
};

// The list order is the button order on screen and also what the default-button index counts. For
// example vbYesNoCancel with vbDefaultButton2 gives index 1, which is "&Nein". Any unknown button
// value falls to OK only.
QList<Knopf> knoepfe(int buttons)
{
    switch (buttons) {
    case vbOKCancel:
        return {{vbOK, "OK", QMessageBox::AcceptRole}, {vbCancel, "Abbrechen", QMessageBox::RejectRole}};
    case vbAbortRetryIgnore:
        return {{vbAbort, "&Abbrechen", QMessageBox::RejectRole},
                {vbRetry, "&Wiederholen", QMessageBox::AcceptRole},
                {vbIgnore, "&Ignorieren", QMessageBox::AcceptRole}};
    case vbYesNoCancel:
        return {{vbYes, "&Ja", QMessageBox::YesRole},
                {vbNo, "&Nein", QMessageBox::NoRole},
                {vbCancel, "Abbrechen", QMessageBox::RejectRole}};
    case vbYesNo:
        return {{vbYes, "&Ja", QMessageBox::YesRole}, {vbNo, "&Nein", QMessageBox::NoRole}};
    case vbRetryCancel:
        return {{vbRetry, "&Wiederholen", QMessageBox::AcceptRole}, {vbCancel, "Abbrechen", QMessageBox::RejectRole}};
    default:
        return {{vbOK, "OK", QMessageBox::AcceptRole}};
    }
}

// The result of closing a box with Escape or the close box, as the toolkit did.
int abbruchErgebnis(int buttons)
{
    switch (buttons) {
    case vbOKCancel:
    case vbYesNoCancel:
    case vbRetryCancel:
        return vbCancel;
    case vbOKOnly:
        return vbOK;
    default:
        return -1; // no cancel button: the box cannot be dismissed
    }
}

} // namespace

// Example: style 3 + 32 + 256 = 291 gives buttons 3 (yes/no/cancel), icon 32 (question) and
// default button 1.
int MsgBox(const QString &text, int style, const QString &title)
{
    BoxRecord box;
    box.kind = BoxRecord::MessageBox;
    box.text = zeilen(text);
    box.title = title.isEmpty() ? standardTitel() : title;
    box.buttons = buttonsOf(style);
    box.icon = iconOf(style);
    box.defaultButton = defaultButtonOf(style);
    if (auto *hook = dialogHook()) {
        return hook->messageBox(box);
    }

    const auto mb = MeldungsFenster(box);
    mb->exec();
    const int abbruch = abbruchErgebnis(box.buttons);
    // With no clicked button, the result is abbruch when it is positive, otherwise vbCancel. So a
    // vbYesNo box closed this way still returns vbCancel, although abbruch is -1.
    if (QAbstractButton *b = mb->clickedButton()) {
        return b->property("ergebnis").toInt();
    }
    return abbruch > 0 ? abbruch : vbCancel;
}

std::unique_ptr<QMessageBox> MeldungsFenster(const BoxRecord &box)
{
    // The parent is whichever window is active at the time of the call, and it may be null.
    auto mb = std::make_unique<QMessageBox>(QApplication::activeWindow());
    mb->setWindowTitle(box.title);
    mb->setText(box.text);
    switch (box.icon) {
    case vbCritical:
        mb->setIcon(QMessageBox::Critical);
        break;
    case vbQuestion:
        mb->setIcon(QMessageBox::Question);
        break;
    case vbExclamation:
        mb->setIcon(QMessageBox::Warning);
        break;
    case vbInformation:
        mb->setIcon(QMessageBox::Information);
        break;
    default:
        mb->setIcon(QMessageBox::NoIcon);
        break;
    }
    const int abbruch = abbruchErgebnis(box.buttons);
    const auto liste = knoepfe(box.buttons);
    for (qsizetype i = 0; i < liste.size(); ++i) {
        QPushButton *b = mb->addButton(QString::fromUtf8(liste.at(i).text), liste.at(i).role);
        b->setProperty("ergebnis", liste.at(i).result);
        // An index beyond the list, such as 2 for a two-button set, matches no button, so Qt's own
        // default applies.
        if (i == box.defaultButton) {
            mb->setDefaultButton(b);
        }
        // Only a button whose result equals abbruch becomes the escape button. For
        // vbAbortRetryIgnore and vbYesNo abbruch is -1, so these boxes get no escape button.
        if (liste.at(i).result == abbruch) {
            mb->setEscapeButton(b);
        }
    }
    TitelPlatzGeben(mb.get());
    return mb;
}

QString InputBox(const QString &prompt, const QString &title, const QString &vorgabe)
{
    BoxRecord box;
    box.kind = BoxRecord::InputBox;
    box.text = zeilen(prompt);
    box.title = title.isEmpty() ? standardTitel() : title;
    box.buttons = vbOKCancel;
    box.vorgabe = vorgabe;
    // The hook also receives the preset text in box.vorgabe and answers with the text to return.
    if (auto *hook = dialogHook()) {
        return hook->inputBox(box);
    }
    QInputDialog dlg(QApplication::activeWindow());
    dlg.setWindowTitle(box.title);
    dlg.setLabelText(box.text);
    dlg.setTextValue(vorgabe);
    // The labels are set explicitly so that the buttons read the same whether or not Qt's German
    // texts are loaded.
    dlg.setOkButtonText(QStringLiteral("OK"));
    dlg.setCancelButtonText(QStringLiteral("Abbrechen"));
    TitelPlatzGeben(&dlg);
    // Cancel, Escape or closing returns a null QString, which is also empty.
    if (dlg.exec() != QDialog::Accepted) {
        return QString();
    }
    return dlg.textValue();
}

} // namespace runtime
