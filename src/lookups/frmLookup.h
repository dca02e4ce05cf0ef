#pragma once
// The look-up list: one modal window that runs any class query with up to
// nine parameters, shows its rows page by page and returns the object
// identifier of the chosen row. Optional settings add date controls, choice
// lists and search buttons for parameter fields, date columns and converted
// columns.

#include "objectdb/Factory.h"
#include "session/DBKlammer.h"

#include <QDialog>
#include <QHash>
#include <QStringList>

#include <array>
#include <memory>
#include <optional>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace widgets {
class GTMaskDate;
class ListView;
} // namespace widgets

// The optional arguments of frmLookup::Lookup; −1 = not given.
struct LookupOptionen {
    int DatumFeld1 = -1, DatumParameter1 = -1, DatumFeld2 = -1, DatumParameter2 = -1, DatumFeld3 = -1,
        DatumParameter3 = -1;
    int KNRParameter = -1, LNRParameter = -1, ANRParameter = -1;
    int CmbParam1 = -1, CmbType1 = -1, CmbParam2 = -1, CmbType2 = -1, CmbParam3 = -1, CmbType3 = -1;
    int FeldUmwandl1 = -1, FeldUmwandl1Type = -1, FeldUmwandl2 = -1, FeldUmwandl2Type = -1, FeldUmwandl3 = -1,
        FeldUmwandl3Type = -1;
};

class frmLookup : public QDialog
{
    Q_OBJECT
public:
    // The whole look-up. P holds P1 … P9 (missing ones count as "").
    // Errors while the query is opened, run or its first page read
    // (objectdb::DbError) reach the caller.
    static QString Lookup(const std::shared_ptr<objectdb::Factory> &Factory, const QString &Class, const QString &Query,
                          const QString &Title, int Maxitems, bool MoreButton, bool AutoSelect, int MsgBoxIfNone,
                          const QStringList &P, const LookupOptionen &optionen = {});

    ~frmLookup() override;

    // Controls, for the callers' tests and the scripted dialogs.
    QLabel *Label(int i) const { return m_label[i]; }
    QLineEdit *txtParam(int i) const { return m_txt[i]; }
    widgets::GTMaskDate *cmbDatum(int i) const { return m_datum[i]; }
    QComboBox *cmbParam(int i) const { return m_cmb[i]; }
    QPushButton *b_KNRSuche() const { return m_knr; }
    QPushButton *b_LNRSuche() const { return m_lnr; }
    QPushButton *b_ANRSuche() const { return m_anr; }
    widgets::ListView *ListView1() const { return m_liste; }
    QLabel *lblRecords() const { return m_records; }
    QPushButton *cmdSelect() const { return m_select; }
    QPushButton *cmdMore() const { return m_more; }
    QPushButton *cmdCancel() const { return m_cancel; }
    QGroupBox *Frame1() const { return m_frame; }
    QWidget *Picture1() const { return m_picture; }

    // The window's handlers.
    void Form_Activate();
    void txtParam_KeyUp(int index, int taste);
    void cmbDatum_KeyUp(int index, int taste);
    void cmdSelect_Click();
    void ListView1_DblClick() { cmdSelect_Click(); }
    void cmdMore_Click();
    void cmdCancel_Click();
    void b_KNRSuche_Click();
    void b_LNRSuche_Click();
    void b_ANRSuche_Click();
    void FensterAnordnen();
    // One cell value converted by kind; values: {cell} or, for kind 10,
    // {account number, cell}. "" for an unknown kind or after an error.
    QString FeldUmwandeln(int art, const QStringList &werte);

    // The identifier of list row n (from 1).
    QString Kennung(int zeile) const { return m_ids.value(zeile); }
    // The nine values of the last Execute.
    const QStringList &Abfragewerte() const { return m_werte; }
    bool ladeMarke() const { return m_laden; }

protected:
    void resizeEvent(QResizeEvent *ereignis) override;
    void changeEvent(QEvent *ereignis) override;
    bool eventFilter(QObject *objekt, QEvent *ereignis) override;

private:
    frmLookup();
    void Form_Load();
    void ParameterfelderAnordnen();
    void SpaltenAufbauen();
    void EintraegeLaden();
    // Adds a row from its column values (GetData 1 … n).
    void EintragHinzufuegen(const QStringList &werte);
    // Reads the accounts the page's account columns (kinds 11 and 12) show,
    // together; the conversion then takes them from m_vorgeladen.
    void KontenVorladen(const QList<QStringList> &seite);
    // The count text, the selection and the buttons after a load.
    void AnzahlZeigen();
    // An access of the window's own (Enter, "Weitere") inside the database
    // bracket. A look-up on the session's factory reconnects there after the
    // idle disconnect; true when it did, and the query is then new. The
    // bracket is klammer's (none for a look-up on a factory of its own).
    bool zugriffBeginnen(std::optional<cacheapi::DBKlammer> &klammer);
    void ParameterlistenFuellen();
    void ausfuehren(const QStringList &werte);
    void sucheIn(int feld, const QString &nummer);
    int datumParameter(int k) const;
    int datumFeld(int k) const;
    int cmbParameter(int k) const;
    int cmbTyp(int k) const;
    int umwandlungsFeld(int k) const;
    int umwandlungsTyp(int k) const;

    // The call's state.
    std::shared_ptr<objectdb::Factory> m_factory;
    bool m_sitzung = false; // m_factory is the session's, under the access bracket
    QString m_class, m_query, m_title;
    int m_seite = 100;
    bool m_moreButton = false, m_autoSelect = false;
    QStringList m_p; // P1 … P9 as given
    LookupOptionen m_opt;
    objectdb::DbResultSetPtr m_rs;
    QStringList m_werte;
    qint32 m_kapazitaet = 0;
    bool m_mehr = false;
    QStringList m_ids; // index 0 unused
    int m_idSpalte = 0;
    QList<int> m_breiten;              // index 0 unused
    QHash<QString, int> m_textbreiten; // measured texts (twips)
    int m_parameter = 0;
    int m_parameterZeilen = 0;
    bool m_laden = false;
    bool m_listenGefuellt = false;
    qint64 m_letztesKonto = 0;
    QHash<QString, objectdb::DbObjectPtr> m_vorgeladen; // identifier -> account, for one page
    QString m_ergebnis;

    // Controls.
    QGroupBox *m_frame;
    std::array<QLabel *, 9> m_label{};
    std::array<QLineEdit *, 9> m_txt{};
    std::array<widgets::GTMaskDate *, 3> m_datum{};
    std::array<QComboBox *, 3> m_cmb{};
    QPushButton *m_knr, *m_lnr, *m_anr;
    widgets::ListView *m_liste;
    QLabel *m_records;
    QWidget *m_picture;
    QPushButton *m_select, *m_more, *m_cancel;
};
