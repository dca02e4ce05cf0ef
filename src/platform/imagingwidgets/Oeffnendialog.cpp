/*
 * Converts the stored filter into Qt's form and shows a non-native open dialog for one existing
 * file through runtime::ZeigeModal, leaving the choice in FileName.
 */
#include "imagingwidgets/Oeffnendialog.h"

#include "forms/DialogHook.h"
#include "runtime/Pfade.h"

#include <QFileDialog>

namespace imaging {

Oeffnendialog::Oeffnendialog(QObject *parent)
    : QObject(parent)
{}

QString Oeffnendialog::QtFilter(const QString &filter)
{
    const QStringList teile = filter.split(QLatin1Char('|'));
    QStringList filter2;
    // Pieces are taken in description/pattern pairs, and a trailing piece without patterns is
    // dropped. "Bilder|*.tif;*.pdf" becomes "Bilder (*.tif *.TIF *.pdf *.PDF)".
    for (qsizetype i = 0; i + 1 < teile.size(); i += 2) {
        QStringList muster;
        for (const QString &m : teile.at(i + 1).split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            // Names on this system are case-sensitive; the original's were not.
            muster << m.trimmed();
            // The upper-case form is added only when it differs, so "*.TIF" or "*" appear once.
            if (m.trimmed().toUpper() != m.trimmed())
                muster << m.trimmed().toUpper();
        }
        filter2 << teile.at(i) + QStringLiteral(" (") + muster.join(QLatin1Char(' ')) + QLatin1Char(')');
    }
    return filter2.join(QStringLiteral(";;"));
}

bool Oeffnendialog::ShowOpen(QWidget *owner)
{
    QFileDialog dlg(owner, DialogTitle, runtime::WindowsPfadAbbilden(InitialDir), QtFilter(Filter));
    dlg.setObjectName(QStringLiteral("LEADDlg1"));
    dlg.setOption(QFileDialog::DontUseNativeDialog);
    dlg.setAcceptMode(QFileDialog::AcceptOpen);
    dlg.setFileMode(QFileDialog::ExistingFile);
    // Both a cancel and an accepted dialog without a file clear FileName.
    if (runtime::ZeigeModal(dlg) == QDialog::Accepted && !dlg.selectedFiles().isEmpty()) {
        FileName = dlg.selectedFiles().constFirst();
        return true;
    }
    FileName.clear();
    return false;
}

} // namespace imaging
