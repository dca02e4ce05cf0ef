#pragma once
// Voucher-link dialog "Geben Sie das Verbundene Tolvardokument an.": links a
// piece of correspondence to a Tolvar voucher (kind, number, date), a
// building site and a search term. One window for the whole run: loaded on
// its first showing or reading, kept with its entries while hidden, unloaded
// by frmMatchEntladen (Form_Unload). Its fields are the voucher link.

#include <QDialog>

#include <functional>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace widgets {
class GTMaskDate;
}

class frmMatch : public QDialog
{
    Q_OBJECT
public:
    frmMatch();
    ~frmMatch() override;

    QComboBox *cmb_LinkBelArt() const { return m_belArt; }
    QLineEdit *txt_LinkBelNr() const { return m_belNr; }
    QPushButton *SucheBelegnummer() const { return m_sucheBeleg; }
    widgets::GTMaskDate *cmb_Datum() const { return m_datum; }
    QComboBox *cmb_Match() const { return m_match; }
    QGroupBox *fr_KontoKreis() const { return m_kreis; }
    QRadioButton *o_KontoKreis(int i) const { return m_option[i]; }
    QLineEdit *txt_KKRNr() const { return m_kkrNr; }
    QPushButton *b_KKRSuche() const { return m_kkrSuche; }
    QLabel *lbl_BAU() const { return m_lblBau; }
    QLineEdit *txt_BAU() const { return m_bau; }
    QPushButton *b_BAU() const { return m_bBau; }
    QPushButton *OKButton() const { return m_ok; }

    // The voucher link as the readers take it.
    QString LinkBelArt() const;
    QString LinkBelNr() const;
    QString LinkBelDatText() const; // the date control's edited text ("  .  ." when empty)
    QDate LinkBelDat() const;
    QString Baust() const;
    QString Suchbegriff() const;
    QString KontoKreis() const; // "K" when option 0 is checked, else "L"
    QString Konto() const;

    void Form_Load();
    void Form_Click() { Form_Load(); }
    void o_KontoKreis_Click(int index);
    void cmb_LinkBelArt_Change();
    void SucheBelegnummer_Click();
    void b_BAU_Click();
    void b_KKRSuche_Click();
    void txt_BAU_KeyUp(int taste);
    void txt_KKRNr_KeyUp(int taste);
    void OKButton_Click();

    // Where the dialog reads the main window's account box (its text).
    static void setzeHauptfensterKonto(std::function<QString()> quelle);

protected:
    void mousePressEvent(QMouseEvent *ereignis) override;
    bool eventFilter(QObject *objekt, QEvent *ereignis) override;

private:
    QComboBox *m_belArt, *m_match;
    QLineEdit *m_belNr, *m_kkrNr, *m_bau;
    QPushButton *m_sucheBeleg, *m_kkrSuche, *m_bBau, *m_ok;
    widgets::GTMaskDate *m_datum;
    QGroupBox *m_kreis;
    QRadioButton *m_option[2];
    QLabel *m_lblBau;
};

// The dialog; loaded (its load steps run) when it is not loaded yet.
frmMatch &frmMatchForm();
bool frmMatchGeladen();
// Form_Unload: the next reader gets a freshly loaded dialog.
void frmMatchEntladen();
