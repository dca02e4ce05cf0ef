#pragma once
// The program's application object: a QApplication whose event dispatch
// drops cacheapi::ProgrammEnde. The end of the program travels from the
// database access that gave up the connection past every step's error
// handling up to here; the windows are unloaded and the event loops are
// ending by then, so nothing is left to do with it. It carries the filter
// that keeps Alt chords from typing in every window (forms/AltTastenSperre.h).

#include <QApplication>

class Anwendung : public QApplication
{
    Q_OBJECT
public:
    Anwendung(int &argc, char **argv);
    bool notify(QObject *empfaenger, QEvent *ereignis) override;
};
