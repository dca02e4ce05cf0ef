#pragma once
// The supplier search FMLnrsu ("Suche nach Lieferant") and the customer
// search FMKnrsu ("Suche nach Kunden"): twins that differ only in the
// texts, queries and filter code of their Merkmale.

#include "lookups/TolvarSu.h"

#include <QDialog>
#include <QVariantList>

#include <memory>

class QComboBox;
class QLabel;
class QPushButton;

namespace objectdb {
class DbResultSet;
class Factory;
} // namespace objectdb

namespace widgets {
class ctVList;
class GTMaskText;
} // namespace widgets

class FMKontoSuche : public QDialog
{
    Q_OBJECT
public:
    // What tells the two dialogs apart.
    struct Merkmale {
        QString formName, caption, listName, termLabel, filterName, filterLabel, spalte1, kontokreis;
        QString filterFehler, sucheFehler;
        bool filterLeerVorne = false; // customer groups: an empty first entry, no preset
    };

    FMKontoSuche(const Merkmale &m, TolvarSu::KontoTabelle &zeilen, QString &auswahl, QWidget *parent = nullptr);
    ~FMKontoSuche() override;

    widgets::GTMaskText *SKBEZ() const { return m_skbez; }
    QComboBox *Filter() const { return m_filter; }
    QPushButton *BUSuch() const { return m_busuch; }
    widgets::ctVList *Liste() const { return m_liste; }

    void Form_Load();
    // Puts the focus into the term field.
    void Form_Paint();
    void BUSuch_Click();
    void SKBEZ_KeyUp(int taste);
    void SKBEZ_LostFocus();
    void Liste_GetRow(int zeile);
    void Liste_Select();
    // The loader: the query and the list's row count; the row table fills
    // as the list asks for the rows.
    void ListeLaden();
    // The filter code the query gets; false when the entry has no number.
    bool FilterCode(QString &code) const;

    // The dialog being shown, nullptr when none (the loaders work on it).
    static FMKontoSuche *offen(const QString &formName);

protected:
    bool eventFilter(QObject *objekt, QEvent *ereignis) override;
    void showEvent(QShowEvent *ereignis) override;
    void changeEvent(QEvent *ereignis) override;

private:
    // Reads the hits up to row bis (at least a screen's worth) into the table.
    void zeilenLesen(int bis);

    Merkmale m_m;
    TolvarSu::KontoTabelle &m_zeilen;
    QString &m_auswahl;
    widgets::GTMaskText *m_skbez;
    QComboBox *m_filter;
    QPushButton *m_busuch;
    widgets::ctVList *m_liste;
    std::shared_ptr<objectdb::Factory> m_factory; // where m_rs runs
    std::shared_ptr<objectdb::DbResultSet> m_rs;  // the search, while it has rows to read
    QVariantList m_parameter;
    int m_treffer = 0; // rows of the search (at most MaxKontoZeilen)
    int m_geladen = 0; // rows read into the table
};

// The supplier search dialog.
class FMLnrsu : public FMKontoSuche
{
    Q_OBJECT
public:
    explicit FMLnrsu(QWidget *parent = nullptr);
    static const Merkmale &merkmale();
    QComboBox *SSKTOK() const { return Filter(); }
    widgets::ctVList *LNRSULI() const { return Liste(); }
};

// The customer search dialog.
class FMKnrsu : public FMKontoSuche
{
    Q_OBJECT
public:
    explicit FMKnrsu(QWidget *parent = nullptr);
    static const Merkmale &merkmale();
    QComboBox *SKGRP() const { return Filter(); }
    widgets::ctVList *KNRSULI() const { return Liste(); }
};
