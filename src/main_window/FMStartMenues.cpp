// The menu structure of the main window: captions as stored, shortcuts,
// initial states, and the two context menus that are not in the bar.
#include "main_window/FMStartMenue.h"
#include "main_window/FMStartUi.h"
#include "widgets/Steuerelement.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

using widgets::Element;

namespace {

// Creates a top-level menu in the bar and gives both the menu and its bar action the same object
// name, so a lookup by that name finds either one.
QMenu *HauptmenueAnlegen(QMenuBar *bar, const QString &name, const QString &caption)
{
    auto *m = bar->addMenu(caption);
    m->setObjectName(name);
    m->menuAction()->setObjectName(name);
    return m;
}

// A caption of exactly "-" makes a separator instead of a normal entry, and the shortcut argument
// is then ignored. The object name is set in both cases, so separators can be found by name too.
// The default empty key sequence leaves a normal entry without a shortcut.
QAction *EintragAnlegen(QMenu *menu, const QString &name, const QString &caption, const QKeySequence &taste = {})
{
    QAction *a = nullptr;
    if (caption == QLatin1String("-")) {
        a = menu->addSeparator();
    } else {
        a = menu->addAction(caption);
        a->setShortcut(taste);
    }
    a->setObjectName(name);
    return a;
}

// One row of the shared edit table: the caption for the menu bar (with its & accelerator), the
// caption for the right-click menu, and the shortcut, which only the bar menu receives.
struct EditEintrag {
    const char *haupt;
    const char *rechts;
    QKeySequence taste;
};

// The edit menu and the editor's right-click menu share their entries.
const EditEintrag *EditEintraege()
{
    // A row's position is its index, matched by the FMStartMenue constants used in TraegtHaken and
    // EditEintraegeVorbelegen. Separator rows take an index too, so inserting or moving a row
    // shifts every later index. The loops in menuesAufbauen read the first EditAnzahl rows of this
    // array.
    static const EditEintrag e[21] = {
        {"&Rückgängig", "Rückgängig", QKeySequence(Qt::CTRL | Qt::Key_Z)},
        {"&Wiederherstellen", "Wiederholen", {}},
        {"-", "-", {}},
        {"&Ausschneiden", "Ausschneiden", QKeySequence(Qt::CTRL | Qt::Key_X)},
        {"&Kopieren", "Kopieren", QKeySequence(Qt::CTRL | Qt::Key_C)},
        {"&Einfügen", "Einfügen", QKeySequence(Qt::CTRL | Qt::Key_V)},
        {"-", "-", {}},
        {"S&uchen", "Suchen", QKeySequence(Qt::CTRL | Qt::Key_F)},
        {"-", "-", {}},
        {"&Signatur Einfügen \"Unterschrift\"", "Signatur Einfügen \"Unterschrift\"",
         QKeySequence(Qt::CTRL | Qt::Key_U)},
        {"-", "-", {}},
        {"&Scan bearbeiten", "Scan bearbeiten", {}},
        {"&Eingangsfax bearbeiten", "Eingagnsfax bearbeiten", {}},
        {"&Mailanhang bearbeiten", "Mailanhang bearbeiten", {}},
        {"Archivfile bearbeiten", "Archivfile bearbeiten", {}},
        {"&Normal", "Normal", {}},
        {"-", "-", {}},
        {"&Vorlage Einfügen", "Vorlage Einfügen", QKeySequence(Qt::CTRL | Qt::Key_E)},
        {"-", "-", {}},
        {"Hintergrund drehen", "Hintergrund drehen", QKeySequence(Qt::CTRL | Qt::Key_R)},
        {"Kommentar einfügen", "Kommentar einfügen", QKeySequence(Qt::CTRL | Qt::Key_K)},
    };
    // The array is static, so the returned pointer stays valid after the call returns.
    return e;
}

// Mode entries carry a check mark; so does the comment box entry.
bool TraegtHaken(int i)
{
    using namespace FMStartMenue;
    // The range test needs the constants from ScanBearbeiten to Normal to be consecutive, as the
    // table's five mode rows are (scan, incoming fax, mail attachment, archive file, normal). The
    // comment entry sits outside that block, so it is tested separately.
    return (i >= ScanBearbeiten && i <= Normal) || i == KommentarEinfuegen;
}

// Gives the bar's edit menu and the right-click menu the same starting state: check marks only on
// mode and comment entries, the mail-attachment and rotate entries hidden, the archive-file entry
// disabled. It indexes without checks, so all EditAnzahl actions must already exist.
void EditEintraegeVorbelegen(std::array<QAction *, FMStartMenue::EditAnzahl> &m)
{
    using namespace FMStartMenue;
    for (int i = 0; i < EditAnzahl; ++i) {
        m[i]->setCheckable(TraegtHaken(i));
    }
    m[MailanhangBearbeiten]->setVisible(false);
    m[ArchivfileBearbeiten]->setEnabled(false);
    // Of the checkable entries, only Normal starts ticked.
    m[Normal]->setChecked(true);
    m[HintergrundDrehen]->setVisible(false);
}

} // namespace

// Builds every menu of the window's bar in display order: file, edit, format, fax server, mailbox,
// help. It then builds the two context menus, which are parented to the window but not placed in
// the bar. Entries that live in arrays get their object names from Element with their index; the
// action pointers are kept in this object's members.
void FMStartUi::menuesAufbauen()
{
    QMenuBar *bar = m_fenster->menuBar();
    bar->setObjectName(QStringLiteral("Menue"));

    Datei = HauptmenueAnlegen(bar, QStringLiteral("Datei"), QStringLiteral("&Datei"));
    mDefBausteine =
        EintragAnlegen(Datei, QStringLiteral("mDefBausteine"), QStringLiteral("Definition &Bausteine"), Qt::Key_F3);
    mDefVorlagen =
        EintragAnlegen(Datei, QStringLiteral("mDefVorlagen"), QStringLiteral("Definition &Vorlagen"), Qt::Key_F4);
    EintragAnlegen(Datei, QStringLiteral("nil3"), QStringLiteral("-"));
    M_File[FMStartMenue::DruckOhneArchiv] =
        EintragAnlegen(Datei, Element("M_File", FMStartMenue::DruckOhneArchiv), QStringLiteral("&Druck ohne Archiv"),
                       QKeySequence(Qt::CTRL | Qt::Key_P));
    M_File[FMStartMenue::Druckvorschau] =
        EintragAnlegen(Datei, Element("M_File", FMStartMenue::Druckvorschau), QStringLiteral("&Druckvorschau"));
    M_File[FMStartMenue::Seiteneinrichtung] =
        EintragAnlegen(Datei, Element("M_File", FMStartMenue::Seiteneinrichtung), QStringLiteral("&Seiteneinrichtung"));
    EintragAnlegen(Datei, QStringLiteral("nil1"), QStringLiteral("-"));
    mLogin = EintragAnlegen(Datei, QStringLiteral("mLogin"), QStringLiteral("&Login"));
    EintragAnlegen(Datei, QStringLiteral("nil"), QStringLiteral("-"));
    Beenden = EintragAnlegen(Datei, QStringLiteral("Beenden"), QStringLiteral("&Beenden"));

    // Unlike the other top menus, the edit menu takes its object name from Element with index 8.
    H_Edit = HauptmenueAnlegen(bar, Element("H_Edit", 8), QStringLiteral("&Editieren"));
    // Each bar entry takes its caption and its shortcut from the shared table row with the same
    // index.
    for (int i = 0; i < FMStartMenue::EditAnzahl; ++i) {
        M_Edit[i] = EintragAnlegen(H_Edit, Element("M_Edit", i), QString::fromUtf8(EditEintraege()[i].haupt),
                                   EditEintraege()[i].taste);
    }
    EditEintraegeVorbelegen(M_Edit);

    H_Format = HauptmenueAnlegen(bar, QStringLiteral("H_Format"), QStringLiteral("Forma&t"));
    const char *format[3] = {"&Zeichen...", "&Absatz...", "&Tabstopp..."};
    for (int i = 0; i < 3; ++i) {
        M_Format[i] = EintragAnlegen(H_Format, Element("M_Format", i), QString::fromUtf8(format[i]));
    }

    H_FaxServer = HauptmenueAnlegen(bar, QStringLiteral("H_FaxServer"), QStringLiteral("&FaxServer"));
    const char *fax[5] = {"Anzeigen", "Status gesendete Faxe überprüfen", "Empfangsüberprüfung", "-",
                          "Erneut am Faxserver anmelden"};
    for (int i = 0; i < 5; ++i) {
        M_FaxServer[i] = EintragAnlegen(H_FaxServer, Element("M_FaxServer", i), QString::fromUtf8(fax[i]));
    }

    H_MailServer = HauptmenueAnlegen(bar, QStringLiteral("H_MailServer"), QStringLiteral("&Mailbox"));
    const char *mailbox[5] = {"Hinzufügen", "Bearbeiten", "Löschen", "-", "Ansicht angemeldeter User"};
    for (int i = 0; i < 5; ++i) {
        m_Mailbox[i] = EintragAnlegen(H_MailServer, Element("m_Mailbox", i), QString::fromUtf8(mailbox[i]));
    }
    // A submenu inside the mailbox menu. It is named on both the menu and its action, as
    // HauptmenueAnlegen does for the top menus, and starts with a single entry.
    mAnwesenheit = H_MailServer->addMenu(QStringLiteral("Anwesenheit | Ansicht"));
    mAnwesenheit->setObjectName(QStringLiteral("mAnwesenheit"));
    mAnwesenheit->menuAction()->setObjectName(QStringLiteral("mAnwesenheit"));
    EintragAnlegen(mAnwesenheit, Element("mUser", 0), QStringLiteral("Anwesend sind .."));
    // This entry is added after the submenu, so it appears below it in the mailbox menu.
    mStatusMail =
        EintragAnlegen(H_MailServer, QStringLiteral("mStatusMail"), QStringLiteral("auf neue Mails abfragen"));

    Hilfe = HauptmenueAnlegen(bar, QStringLiteral("Hilfe"), QStringLiteral("&Hilfe"));
    HilfeUeber = EintragAnlegen(Hilfe, QStringLiteral("HilfeUeber"), QStringLiteral("Hilfe &über ..."), Qt::Key_F1);
    mProgrammverlauf = EintragAnlegen(Hilfe, QStringLiteral("mProgrammverlauf"), QStringLiteral("Programmverlauf"),
                                      QKeySequence(Qt::CTRL | Qt::Key_F1));

    // Context menus: not in the bar.
    Rechtsklick = new QMenu(QStringLiteral("Rechts RTXT"), m_fenster);
    Rechtsklick->setObjectName(QStringLiteral("Rechtsklick"));
    // Right-click entries take each row's second caption and no shortcut. Each shortcut therefore
    // exists only once, on the bar menu's action.
    for (int i = 0; i < FMStartMenue::EditAnzahl; ++i) {
        M_Rechts[i] = EintragAnlegen(Rechtsklick, Element("M_Rechts", i), QString::fromUtf8(EditEintraege()[i].rechts));
    }
    // The right-click menu gets the same starting state as the bar's edit menu, entry for entry.
    EditEintraegeVorbelegen(M_Rechts);

    // The menu is parented to the window, so Qt deletes it together with the window.
    RechtsKlickEditBox = new QMenu(QStringLiteral("Rechts EditBox"), m_fenster);
    RechtsKlickEditBox->setObjectName(QStringLiteral("RechtsKlickEditBox"));
    M_RechtsEditBox[0] = EintragAnlegen(RechtsKlickEditBox, Element("M_RechtsEditBox", 0), QStringLiteral("Textbox"));
    M_RechtsEditBox[1] = EintragAnlegen(RechtsKlickEditBox, Element("M_RechtsEditBox", 1), QStringLiteral("Kommentar"));
    // Both entries are checkable but belong to no action group, so ticking one does not untick the
    // other. Only Textbox starts ticked.
    for (QAction *a : M_RechtsEditBox) {
        a->setCheckable(true);
    }
    M_RechtsEditBox[FMStartMenue::Textbox]->setChecked(true);
}

// Reads the presence submenu on each call, so entries added after it was built are included. It
// keeps the menu order and skips every action whose object name lacks the "mUser(" prefix. The
// result is an empty list when nothing matches.
QList<QAction *> FMStartUi::mUser() const
{
    QList<QAction *> liste;
    for (QAction *a : mAnwesenheit->actions()) {
        if (a->objectName().startsWith(QLatin1String("mUser("))) {
            liste.append(a);
        }
    }
    return liste;
}
