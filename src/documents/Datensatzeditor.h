#pragma once
// The record editor frame shared by the text-module and the template
// editor: one stored object of one class at a time, through a database
// connection of the window's own; the six actions on buttons and in the
// menu "&Object", the changed mark with its save question, a nesting wait
// pointer, the page set-up of the rich-text control and a frame that
// scrolls when the window is smaller than its fields.
//
// An editor supplies its settings and the four editor operations; the
// template editor also writes its module list around Save.

#include "documents/CacheQuery.h"
#include "documents/Rollrahmen.h"
#include "forms/TwipsGeometrie.h"
#include "objectdb/Factory.h"

#include <QList>
#include <QMainWindow>
#include <QPair>
#include <QPointer>
#include <QString>

#include <array>
#include <memory>

class QAction;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;
class QScrollBar;

namespace textcontrol {
class TextControl;
}

// What tells the two editors apart in the frame.
struct EditorEinstellungen {
    QString fenster; // object name of the window
    QString caption;
    QString klasse;
    bool eigeneBeimLaden = false; // owner filter on load: the user's code, else "ALLE"
    QString suchTitel;
    QString suchAbfrage;
    QList<QPair<int, QString>> suchParameter; // beyond 1 company and 2 owner filter
    QString meldungNeu = QStringLiteral("Kann keinen neuen Eintrag erstellen.");
    QString meldungOeffnen;
    QString meldungOhneId = QStringLiteral("Eintrag kann nicht gelöscht werden (ID unbekannt).");
    QString frageLoeschen;
    QString frageSichern;
    QString menueSchliessen;
    QString vorgangVorDemSichern; // error box step when VorDemSichern fails
};

class Datensatzeditor : public QMainWindow
{
    Q_OBJECT
public:
    ~Datensatzeditor() override;

    // The six actions; each button and the menu item of the same name run them.
    void actionNew();
    void actionFind();
    // False when the object could not be stored and stays open.
    bool actionSave();
    void actionDelete();
    // False when the object stays open (its save or its closing failed).
    bool actionClose();
    void actionExit();

    void BeginWait();
    void EndWait();
    int Wartezaehler() const { return m_WaitCount; }

    void O_BausteinAuswahl_Click(int Index);

    // The window's state.
    const std::shared_ptr<objectdb::Factory> &Factory() const { return m_Factory; }
    const objectdb::DbObjectPtr &Objekt() const { return m_Object; }
    QString Id() const { return m_Id; }
    bool Geaendert() const { return m_Dirty; }
    const EditorEinstellungen &Einstellungen() const { return m_einstellungen; }

    // Writes company and owner into the two fields (over an open object
    // too) and shows the window without blocking.
    void Zeigen(const QString &firma, const QString &personal);

    // Lays out the scroll bars for the current window size.
    void Form_Resize();

    // Controls common to both editors.
    QWidget *Flaeche = nullptr; // the inner area
    QFrame *fra_Main = nullptr;
    QGroupBox *frPersonal = nullptr;
    std::array<QRadioButton *, 2> O_BausteinAuswahl{};
    QLabel *lblFirma = nullptr;
    QLineEdit *txtFirma = nullptr;
    QLabel *lblPersonal = nullptr;
    QLineEdit *txtPersonal = nullptr;
    QPushButton *cmd__New = nullptr;
    QPushButton *cmd__Find = nullptr;
    QPushButton *cmd__Save = nullptr;
    QPushButton *cmd__Delete = nullptr;
    QPushButton *cmd__Close = nullptr;
    QPushButton *cmd__Exit = nullptr;
    QScrollBar *HSCroll = nullptr;
    QScrollBar *VSCroll = nullptr;
    QWidget *picPatch = nullptr;
    CacheQuery CacheQuery1;
    textcontrol::TextControl *txtText = nullptr;
    QMenu *mnuObject = nullptr;
    QAction *mnu__New = nullptr;
    QAction *mnu__Find = nullptr;
    QAction *mnu__Save = nullptr;
    QAction *mnu__Delete = nullptr;
    QAction *mnu__Close = nullptr;
    QAction *mnu__Exit = nullptr;

protected:
    // Builds the common controls; fra_Main gets the given design size.
    Datensatzeditor(EditorEinstellungen einstellungen, const runtime::TwipsRect &rahmen, QWidget *parent);

    // The load steps; a window is used only after them. Ends the program
    // when the session has no connect string.
    void Form_Load();
    // The editor's own load step, after the page set-up.
    virtual void EditorLaden() {}

    virtual void EnableFields(bool flag) = 0;
    virtual void ClearFields() = 0;
    virtual void SyncObjectToScreen() = 0;
    virtual void SyncScreenToObject() = 0;
    // Save's own steps: before the store, inside the wait pointer (a
    // database error ends the save with the error box), and after it.
    virtual void VorDemSichern() {}
    virtual void NachDemSichern() {}

    // Company and owner: always locked; shown from and written into the object.
    void KopfSperren();
    void KopfZeigen();
    void KopfUebernehmen();

    // Save, Close and Delete on buttons and menu.
    void RahmenaktionenFreigeben(bool flag);
    void Aendern() { m_Dirty = true; }
    void setGeaendert(bool wert) { m_Dirty = wert; }
    // A database error in one of the frame's steps: the error box, state kept.
    void Datenbankfehler(const objectdb::DbError &fehler, const QString &schritt);
    // Fields to object; false (after the error box) when that failed.
    bool FelderUebernehmen();
    // Save on a record this window deleted: say so, nothing more.
    bool GeloeschtMelden();
    bool Geloescht() const { return m_geloescht; }

    objectdb::DbObjectPtr m_Object;

    void closeEvent(QCloseEvent *ereignis) override;
    bool eventFilter(QObject *objekt, QEvent *ereignis) override;

private:
    // Shows the object just created or opened; without one, says so (meldung)
    // and closes. False when there was nothing to show.
    bool ObjektZeigen(const QString &meldung, const QString &schritt);
    void MenueAufbauen();
    void SeiteEinrichten();
    void Rollen();

    EditorEinstellungen m_einstellungen;
    std::shared_ptr<objectdb::Factory> m_Factory;
    QString m_Id;
    bool m_Dirty = false;
    qint16 m_WaitCount = 0;
    bool m_geloescht = false; // the open object's record was deleted here
    editoren::Balken m_h, m_v, m_patch;
};

// Opens the editor of type T: the one window of that editor, loaded when it
// is not, with company and owner written into its two fields and shown
// without blocking, owned by owner.
template<class T>
T *EditorOeffnen(QWidget *owner, const QString &firma, const QString &personal)
{
    static QPointer<T> fenster;
    if (!fenster) {
        fenster = T::Laden(owner);
    }
    fenster->Zeigen(firma, personal);
    return fenster;
}
