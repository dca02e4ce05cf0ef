#pragma once
// The program's cacheapi::Nachfrage: message boxes and input boxes through
// runtime::MsgBox and runtime::InputBox (and so through the dialog hook of
// the tests), the hourglass as the application's override cursor.

#include "session/Nachfrage.h"

class Boxnachfrage : public cacheapi::Nachfrage
{
public:
    void Melden(const QString &text, cacheapi::Symbol symbol, const QString &titel) override;
    bool Fragen(const QString &text, const QString &titel) override;
    QString Eingeben(const QString &text, const QString &titel) override;
    void Sanduhr(bool an) override;
};
