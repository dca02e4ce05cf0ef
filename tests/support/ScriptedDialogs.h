#pragma once
// Answers message boxes, input boxes and modal forms from a script.
// While an object lives it is the program's dialog hook. Every box shown is
// recorded; a box that nothing in the script expects fails the running test
// with its text, and so does an expectation left unused at the end. When it
// dies the hook before it is back (in test programs the strict default hook
// of TestMain.h).

#include "forms/DialogHook.h"
#include "forms/MessageBox.h"

#include <QList>
#include <QMap>
#include <QString>
#include <functional>

class QDialog;

class ScriptedDialogs : public runtime::DialogHook
{
public:
    using Pruefung = std::function<bool(const runtime::BoxRecord &)>;
    using FormHandler = std::function<void(QDialog &)>;
    using Fehlermelder = std::function<void(const QString &)>;

    ScriptedDialogs();
    ~ScriptedDialogs() override;
    ScriptedDialogs(const ScriptedDialogs &) = delete;
    ScriptedDialogs &operator=(const ScriptedDialogs &) = delete;

    // Next message box: its text must contain textTeil; answered with antwort.
    // With offenMs it stays open that long first, as while the user reads
    // it: the program's timers and events run meanwhile.
    ScriptedDialogs &expectBox(const QString &textTeil, int antwort = runtime::vbOK, int offenMs = 0);
    ScriptedDialogs &expectBox(Pruefung pruefung, int antwort);
    // Next input box; answered with the text ("" = cancel).
    ScriptedDialogs &expectInput(const QString &antwort, const QString &textTeil = QString());

    // Handler for every modal showing of the form with this object name.
    ScriptedDialogs &onForm(const QString &objectName, FormHandler handler);

    const QList<runtime::BoxRecord> &shown() const { return m_gezeigt; }
    QStringList shownTexts() const;
    int pending() const { return static_cast<int>(m_erwartet.size()); }

    // Where failures go; by default they fail the running Qt test.
    void setFehlermelder(Fehlermelder f) { m_melder = std::move(f); }
    const Fehlermelder &fehlermelder() const { return m_melder; }

    int messageBox(const runtime::BoxRecord &box) override;
    QString inputBox(const runtime::BoxRecord &box) override;
    int modalForm(QDialog &form) override;

private:
    struct Erwartung {
        runtime::BoxRecord::Kind kind;
        Pruefung pruefung;
        int antwort = 0;
        int offenMs = 0;
        QString text;
        QString beschreibung;
    };
    bool naechste(const runtime::BoxRecord &box, Erwartung &e);
    void fehler(const QString &text);

    QList<Erwartung> m_erwartet;
    QList<runtime::BoxRecord> m_gezeigt;
    QMap<QString, FormHandler> m_formulare;
    Fehlermelder m_melder;
    runtime::DialogHook *m_vorher = nullptr;
};
