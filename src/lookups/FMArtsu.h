#pragma once
// Article search "Suche nach Artikel": a short-name term and six filters;
// the hits come from the server four at a time while the list is scrolled.

#include <QDialog>

class QComboBox;
class QLabel;
class QPushButton;

namespace widgets {
class ctVList;
class GTMaskText;
} // namespace widgets

class FMArtsu : public QDialog
{
    Q_OBJECT
public:
    explicit FMArtsu(QWidget *parent = nullptr);
    ~FMArtsu() override;

    widgets::GTMaskText *SKBEZ() const { return m_skbez; }
    QComboBox *SAKTIV() const { return m_saktiv; }
    QComboBox *SGEL() const { return m_sgel; }
    widgets::GTMaskText *SLNR() const { return m_slnr; }
    QPushButton *Suchen() const { return m_suchen; }
    widgets::GTMaskText *LBEZ() const { return m_lbez; }
    QComboBox *SHGRP() const { return m_shgrp; }
    QComboBox *SUGRP() const { return m_sugrp; }
    QComboBox *SABTNR() const { return m_sabtnr; }
    QPushButton *BUSuch() const { return m_busuch; }
    widgets::ctVList *ARTSULI() const { return m_liste; }
    // The status line (the notice to narrow a search that has too many hits).
    QLabel *Statuszeile() const { return m_status; }

    void Form_Load();
    void SHGRP_Click();
    void SKBEZ_LostFocus();
    void BUSuch_Click();
    void ARTSULI_GetRow(int zeile);
    void ARTSULI_Select();
    void SLNR_KeyUp(int taste);
    void Suchen_Click();

    // The batch loader of TolvarSu::ArtikelListeLaden.
    void ListeLaden();
    // How many batches the loader fetched since the dialog opened.
    int Stapelabrufe() const { return m_stapel; }

    static FMArtsu *offen();

protected:
    bool eventFilter(QObject *objekt, QEvent *ereignis) override;

private:
    static void listeFuellen(QComboBox *liste, const QString &befehl);
    QString startBefehl() const;

    widgets::GTMaskText *m_skbez, *m_slnr, *m_lbez;
    QComboBox *m_saktiv, *m_sgel, *m_shgrp, *m_sugrp, *m_sabtnr;
    QPushButton *m_suchen, *m_busuch;
    widgets::ctVList *m_liste;
    QLabel *m_status;
    bool m_fertig = false; // the running search has no further hits
    bool m_laedt = false;
    int m_stapel = 0;
};
