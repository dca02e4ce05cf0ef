/*
 * Writes and reads zip archives through libzip. Packen builds a new archive from whole files,
 * deflating each under its base name, and reports failure as a runtime::Ergebnis after discarding
 * the unfinished archive. Eintraege and Eintrag each open the archive read-only for one call
 * through Lesearchiv, and signal failure only as an empty list or a null byte array.
 */
#include "zip/Zip.h"

#include <QFile>
#include <QFileInfo>

#include <zip.h>

#include <memory>

namespace ziparchiv {

namespace {

QString fehlerText(zip_error_t *fehler) { return QString::fromLocal8Bit(zip_error_strerror(fehler)); }

using Ergebnis = runtime::Ergebnis<void>;

Ergebnis fehlschlag(int code, const QString &text) { return runtime::Fehlschlag(code, text, QStringLiteral("Zip")); }

Ergebnis fehlerVon(zip_error_t *fehler, const QString &wo)
{
    return fehlschlag(zip_error_code_zip(fehler), wo + QStringLiteral(": ") + fehlerText(fehler));
}

Ergebnis fehlerVon(zip_t *archiv, const QString &wo) { return fehlerVon(zip_get_error(archiv), wo); }

// Owns a read-only handle for one call. a is null when opening failed; the open error code is
// dropped, so callers see such a failure only as empty output.
struct Lesearchiv {
    zip_t *a = nullptr;
    explicit Lesearchiv(const QString &pfad)
    {
        int fehler = 0;
        a = zip_open(QFile::encodeName(pfad).constData(), ZIP_RDONLY, &fehler);
    }
    ~Lesearchiv()
    {
        if (a) {
            zip_discard(a);
        }
    }
    Lesearchiv(const Lesearchiv &) = delete;
    Lesearchiv &operator=(const Lesearchiv &) = delete;
};

} // namespace

Ergebnis Packen(const QString &zipDatei, const QStringList &dateien, int stufe)
{
    const QByteArray ziel = QFile::encodeName(zipDatei);
    int code = 0;
    // ZIP_TRUNCATE drops any entries an existing file at this path already holds, so the result
    // contains only the given files.
    zip_t *archiv = zip_open(ziel.constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (!archiv) {
        zip_error_t fehler;
        zip_error_init_with_code(&fehler, code);
        Ergebnis e = fehlerVon(&fehler, zipDatei);
        zip_error_fini(&fehler);
        return e;
    }
    // Until zip_close succeeds nothing is written under the final name;
    // zip_discard drops the temporary file.
    auto verwerfen = [archiv](Ergebnis e) {
        zip_discard(archiv);
        return e;
    };
    for (const QString &datei : dateien) {
        const QFileInfo info(datei);
        if (!info.isFile() || !info.isReadable()) {
            return verwerfen(fehlschlag(ZIP_ER_READ, datei + QStringLiteral(": Datei nicht lesbar")));
        }
        zip_source_t *quelle = zip_source_file(archiv, QFile::encodeName(datei).constData(), 0, -1);
        if (!quelle) {
            return verwerfen(fehlerVon(archiv, datei));
        }
        // Entries take the file's base name with ZIP_FL_OVERWRITE, so a/x.txt followed by b/x.txt
        // leaves one entry x.txt holding the later file.
        const zip_int64_t index =
            zip_file_add(archiv, info.fileName().toUtf8().constData(), quelle, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8);
        if (index < 0) {
            // A source that zip_file_add rejected still belongs to the caller and must be freed
            // here.
            zip_source_free(quelle);
            return verwerfen(fehlerVon(archiv, datei));
        }
        // The level is clamped to 1..9, so a stufe of 0 gives 1 and 12 gives 9.
        if (zip_set_file_compression(archiv, static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE,
                                     static_cast<zip_uint32_t>(qBound(1, stufe, 9)))
            < 0) {
            return verwerfen(fehlerVon(archiv, datei));
        }
    }
    if (zip_close(archiv) < 0) {
        return verwerfen(fehlerVon(archiv, zipDatei));
    }
    return {};
}

QStringList Eintraege(const QString &zipDatei)
{
    Lesearchiv l(zipDatei);
    QStringList namen;
    if (!l.a) {
        return namen;
    }
    const zip_int64_t n = zip_get_num_entries(l.a, 0);
    for (zip_int64_t i = 0; i < n; ++i) {
        // A name libzip cannot return is skipped, so the list may be shorter than n.
        if (const char *name = zip_get_name(l.a, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_GUESS)) {
            namen << QString::fromUtf8(name);
        }
    }
    return namen;
}

QByteArray Eintrag(const QString &zipDatei, const QString &name)
{
    Lesearchiv l(zipDatei);
    if (!l.a) {
        return {};
    }
    zip_stat_t st;
    zip_stat_init(&st);
    const QByteArray n = name.toUtf8();
    if (zip_stat(l.a, n.constData(), 0, &st) < 0 || !(st.valid & ZIP_STAT_SIZE)) {
        return {};
    }
    std::unique_ptr<zip_file_t, decltype(&zip_fclose)> datei(zip_fopen(l.a, n.constData(), 0), &zip_fclose);
    if (!datei) {
        return {};
    }
    QByteArray inhalt(static_cast<qsizetype>(st.size), Qt::Uninitialized);
    // The entry is read in one call. A short read returns an empty result rather than partial
    // content.
    if (zip_fread(datei.get(), inhalt.data(), st.size) != static_cast<zip_int64_t>(st.size)) {
        return {};
    }
    // Failures return a null array, so an entry of size 0 becomes an empty, non-null array that
    // the caller can tell apart from a failure.
    if (inhalt.isNull()) {
        inhalt = QByteArray(""); // an empty entry is not a failure
    }
    return inhalt;
}

} // namespace ziparchiv
