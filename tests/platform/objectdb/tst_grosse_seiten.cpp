// The password hash's memory: while the guard lives on a thread, a large
// anonymous mapping made there is advised as huge pages and kept out of
// forked children; everything else passes through unchanged.
#include "TestMain.h"
#include "objectdb/Datenbestand.h"
#include "objectdb/GrosseSeiten.h"

#include <QFile>
#include <QTemporaryFile>
#include <QTest>

#include <sys/mman.h>

#include <cerrno>
#include <cstring>
#include <latch>
#include <thread>

namespace {

constexpr size_t kMiB = size_t(1) << 20;

bool grosseSeitenMoeglich()
{
    QFile f(QStringLiteral("/sys/kernel/mm/transparent_hugepage/enabled"));
    return f.open(QIODevice::ReadOnly) && !f.readAll().contains("[never]");
}

// A field of the mapping that holds p in /proc/self/smaps ("VmFlags:",
// "Rss:"); a neighbour with the same flags may have been merged with it.
QByteArray smapsFeld(const void *p, const QByteArray &feld)
{
    QFile smaps(QStringLiteral("/proc/self/smaps"));
    if (!smaps.open(QIODevice::ReadOnly))
        return {};
    const quintptr adresse = quintptr(p);
    bool imBereich = false;
    // Read whole: files under /proc report no size.
    const QByteArrayList zeilen = smaps.readAll().split('\n');
    for (const QByteArray &zeile : zeilen) {
        const int strich = zeile.indexOf('-');
        const int leer = zeile.indexOf(' ');
        bool vonOk = false, bisOk = false;
        if (strich > 0 && leer > strich) {
            const quintptr von = zeile.left(strich).toULongLong(&vonOk, 16);
            const quintptr bis = zeile.mid(strich + 1, leer - strich - 1).toULongLong(&bisOk, 16);
            if (vonOk && bisOk) {
                imBereich = von <= adresse && adresse < bis;
                continue;
            }
        }
        if (imBereich && zeile.startsWith(feld))
            return zeile.mid(feld.size()).simplified();
    }
    return {};
}

// The kernel's flags of the mapping ("hg": huge pages advised, "dc": not
// copied on fork).
QByteArrayList vmFlags(const void *p)
{
    const QByteArray flags = smapsFeld(p, "VmFlags:");
    return flags.isEmpty() ? QByteArrayList() : flags.split(' ');
}

// How much of the mapping is in memory, in bytes.
size_t resident(const void *p) { return size_t(smapsFeld(p, "Rss:").split(' ').value(0).toULongLong()) * 1024; }

struct Abbildung {
    void *p = MAP_FAILED;
    size_t laenge = 0;
    ~Abbildung()
    {
        if (p != MAP_FAILED)
            munmap(p, laenge);
    }
};

} // namespace

class TstGrosseSeiten : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        if (!objectdb::GrosseSeiten::Wirksam())
            QSKIP("In this build another mmap comes first (sanitizer or shared libraries).");
    }

    void abbildung_data()
    {
        QTest::addColumn<bool>("wache");
        QTest::addColumn<bool>("andererFaden");
        QTest::addColumn<int>("mib");
        QTest::addColumn<bool>("beraten");
        QTest::newRow("hash size, guarded") << true << false << 64 << true;
        QTest::newRow("hash size, no guard") << false << false << 64 << false;
        QTest::newRow("guard on another thread") << false << true << 64 << false;
        QTest::newRow("small, guarded") << true << false << 1 << false;
    }

    void abbildung()
    {
        QFETCH(bool, wache);
        QFETCH(bool, andererFaden);
        QFETCH(int, mib);
        QFETCH(bool, beraten);
        Abbildung a;
        a.laenge = size_t(mib) * kMiB;
        const auto abbilden = [&] {
            a.p = mmap(nullptr, a.laenge, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE, -1, 0);
        };
        if (andererFaden) {
            // The guard belongs to the thread that holds it.
            std::latch gesetzt(1), fertig(1);
            std::thread fremd([&] {
                const objectdb::GrosseSeiten w;
                gesetzt.count_down();
                fertig.wait();
            });
            gesetzt.wait();
            abbilden();
            fertig.count_down();
            fremd.join();
        } else if (wache) {
            const objectdb::GrosseSeiten w;
            abbilden();
        } else {
            abbilden();
        }
        QVERIFY(a.p != MAP_FAILED);
        // In memory as soon as the call returns, filled with zeros and
        // writable, as asked, either way.
        QVERIFY2(resident(a.p) >= a.laenge, QByteArray::number(quint64(resident(a.p))).constData());
        auto *bytes = static_cast<unsigned char *>(a.p);
        QCOMPARE(bytes[0], 0);
        QCOMPARE(bytes[a.laenge - 1], 0);
        std::memset(bytes, 0x5a, a.laenge);
        QCOMPARE(bytes[a.laenge / 2], 0x5a);

        const QByteArrayList flags = vmFlags(a.p);
        QVERIFY2(!flags.isEmpty(), "mapping not found in /proc/self/smaps");
        QCOMPARE(flags.contains("dc"), beraten);
        QCOMPARE(flags.contains("hg"), beraten && grosseSeitenMoeglich());
    }

    void verschachteltUndZurueck()
    {
        Abbildung innen, danach, ohne;
        innen.laenge = danach.laenge = ohne.laenge = 32 * kMiB;
        {
            const objectdb::GrosseSeiten aussen;
            {
                const objectdb::GrosseSeiten w;
                innen.p = mmap(nullptr, innen.laenge, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
            }
            // The outer guard still holds after the inner one went.
            danach.p = mmap(nullptr, danach.laenge, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        }
        ohne.p = mmap(nullptr, ohne.laenge, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        QVERIFY(vmFlags(innen.p).contains("dc"));
        QVERIFY(vmFlags(danach.p).contains("dc"));
        QVERIFY(!vmFlags(ohne.p).contains("dc"));
    }

    // File mappings and failures pass through as the C library's would.
    void durchgereicht()
    {
        const objectdb::GrosseSeiten w;
        QTemporaryFile datei;
        QVERIFY(datei.open());
        QVERIFY(datei.resize(qint64(32 * kMiB)));
        Abbildung f;
        f.laenge = 32 * kMiB;
        f.p = mmap(nullptr, f.laenge, PROT_READ, MAP_PRIVATE, datei.handle(), 0);
        QVERIFY(f.p != MAP_FAILED);
        QVERIFY(!vmFlags(f.p).contains("dc"));

        // A large mapping that cannot be written is not filled by writing.
        Abbildung nurLesen;
        nurLesen.laenge = 64 * kMiB;
        nurLesen.p = mmap(nullptr, nurLesen.laenge, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE, -1, 0);
        QVERIFY(nurLesen.p != MAP_FAILED);
        QCOMPARE(static_cast<const unsigned char *>(nurLesen.p)[nurLesen.laenge - 1], 0);

        errno = 0;
        QCOMPARE(mmap(nullptr, 64 * kMiB, PROT_READ, MAP_PRIVATE, -1, 0), MAP_FAILED);
        QCOMPARE(errno, EBADF);
        errno = 0;
        QCOMPARE(mmap(nullptr, 0, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0), MAP_FAILED);
        QCOMPARE(errno, EINVAL);
    }

    // The hash itself, through the guard: a right and a wrong password.
    void passwort()
    {
        const QString hash = objectdb::PasswortHash(QStringLiteral("Sand2003"));
        QVERIFY(hash.startsWith(QLatin1String("$argon2id$v=19$m=65536,t=2,p=1$")));
        QVERIFY(objectdb::PasswortPasst(hash, QStringLiteral("Sand2003")));
        QVERIFY(!objectdb::PasswortPasst(hash, QStringLiteral("sand2003")));
    }
};

VELMARISK_TEST_GUILESS_MAIN(TstGrosseSeiten)
#include "tst_grosse_seiten.moc"
