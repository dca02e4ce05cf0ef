#pragma once
// The open dialog of the image documents: a file dialog with title, filter
// in the "Beschreibung|Muster" form of the original, and initial directory
// (a stored Windows path, mapped). Shown through the dialog hook, so tests
// answer it as the form "LEADDlg1".

#include <QObject>
#include <QString>

class QWidget;

namespace imaging {

class Oeffnendialog : public QObject
{
    Q_OBJECT
public:
    explicit Oeffnendialog(QObject *parent = nullptr);

    QString DialogTitle;
    QString Filter;     // "Text|*.a;*.b|Text 2|*.c"
    QString InitialDir; // as stored; mapped when shown
    QString FileName;

    // Shows the dialog with `owner` as parent. True when a file was chosen
    // (FileName holds it); on cancel FileName is empty.
    bool ShowOpen(QWidget *owner);

    // The filter as QFileDialog takes it ("Text (*.a *.b);;Text 2 (*.c)").
    static QString QtFilter(const QString &filter);
};

} // namespace imaging
