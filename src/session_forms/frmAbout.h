#pragma once
// The about box: the program's title, version and description, and a button
// that starts the system-information tool named in the local machine's
// registry.

#include "registry/Registry.h"

#include <QDialog>

class QLabel;
class QPushButton;

class frmAbout : public QDialog
{
    Q_OBJECT
public:
    explicit frmAbout(QWidget *parent = nullptr);

    // Reads one registry value as text (a double word as hexadecimal digits);
    // false and "" when the key or the value cannot be read.
    static bool GetKeyValue(registry::Wurzel KeyRoot, const QString &KeyName, const QString &SubKeyRef,
                            QString &KeyVal);
    // Starts the system-information tool, or says that there is none.
    void StartSysInfo();

    // "major.minor.revision" of the running program.
    static QString VersionText();

    QLabel *lblTitle = nullptr;
    QLabel *lblVersion = nullptr;
    QLabel *lblDescription = nullptr;
    QLabel *lblDatum = nullptr;
    QPushButton *cmdOK = nullptr;
    QPushButton *cmdSysInfo = nullptr;
};
