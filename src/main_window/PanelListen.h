#pragma once
// The lists of the text-module and template panel as models over the
// database: each row shows a text and, where the query has one, carries the
// stored object's identifier as a 32-bit integer (Qt::UserRole). Loading
// replaces the whole content; nothing is cached between loads.

#include "documents/Abfragespalten.h"

#include <QStandardItemModel>
#include <QVariantList>

// One class query of FTL.Bausteine or FTL.Vorlage.
class AbfrageListe : public QStandardItemModel
{
    Q_OBJECT
public:
    struct Abfrage {
        QString klasse;
        QString name;
        int textSpalte = abfragespalten::Wert;
        int idSpalte = abfragespalten::KeineId;
    };

    AbfrageListe(Abfrage abfrage, QObject *parent = nullptr);

    // Empties the list, then runs the query with the parameters inside a
    // database access without the hourglass and adds its rows. A database
    // error is raised after the rows read before it; the access is then left
    // to the caller's error box, which ends it.
    void Laden(const QVariantList &parameter);

private:
    Abfrage m_abfrage;
};

// The modules of one template, top to bottom as stored.
class VorlagenBausteine : public QStandardItemModel
{
    Q_OBJECT
public:
    using QStandardItemModel::QStandardItemModel;

    // Empties the list and lists the modules of the template. A module whose
    // identifier does not fit the 16-bit value the list takes raises error 6
    // "Überlauf" after the modules before it, as any database error does.
    void Laden(qint32 vorlageId);
};
