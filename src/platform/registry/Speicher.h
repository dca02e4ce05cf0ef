#pragma once
// One store file (a hive). Every operation looks at the file afresh (the
// parsed content is reused while the file is unchanged), so two
// program instances see each other's writes. Changes run under an exclusive
// lock on a companion ".lock" file and replace the file atomically (temporary
// file, flush, rename): a crash leaves the old or the new content, never a mix.

#include "registry/Baum.h"

#include <QString>
#include <functional>

namespace registry {

class Speicher
{
public:
    // nurLesen: never write, whatever the file system allows.
    explicit Speicher(QString datei, bool nurLesen = false);

    const QString &datei() const { return m_datei; }
    // False for a read-only store, an unwritable file or folder.
    bool beschreibbar() const;

    // A missing file is an empty store. A damaged file gives what is valid
    // in it; the problem goes to bericht and to the program's warnings.
    Baum lesen(QString *bericht = nullptr) const;

    // Runs aenderung on the current content under the lock; when it succeeds
    // and changed the tree, the file is rewritten. A damaged file is kept
    // beside the store as "<datei>.defekt" before it is rewritten; when it
    // cannot be kept, nothing is written (Code::SpeicherDefekt).
    runtime::Ergebnis<void> aendern(const std::function<runtime::Ergebnis<void>(Baum &)> &aenderung);

private:
    bool defektBeiseite() const;

    QString m_datei;
    bool m_nurLesen;
};

} // namespace registry
