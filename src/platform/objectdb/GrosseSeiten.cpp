#include "objectdb/GrosseSeiten.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <string_view>
#include <system_error>
#include <thread>

// A sanitizer brings its own mmap; the program's would hide it.
#if defined(__SANITIZE_ADDRESS__)
#define EIGENES_MMAP 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define EIGENES_MMAP 0
#endif
#endif
#ifndef EIGENES_MMAP
#define EIGENES_MMAP 1
#endif

namespace {

thread_local bool t_grosseSeiten = false;

} // namespace

#if EIGENES_MMAP
namespace {

// Only mappings of the hash's size are meant: nothing small is touched.
constexpr size_t kAbGroesse = size_t(16) << 20;
constexpr size_t kSeite4K = 4096;

// Read with plain calls: this runs inside the mapping call.
bool grosseSeitenAus()
{
    static const bool aus = [] {
        const int fd = ::open("/sys/kernel/mm/transparent_hugepage/enabled", O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            return true;
        char text[128] = {};
        const ssize_t n = ::read(fd, text, sizeof text - 1);
        ::close(fd);
        return n <= 0 || std::string_view(text, size_t(n)).find("[never]") != std::string_view::npos;
    }();
    return aus;
}

// A write to every page, which the kernel answers page fault by page fault
// under the mapping's own lock. Not MADV_POPULATE_WRITE: that holds the
// lock of all the process's mappings for the whole call, and the window's
// thread, loading libraries and fonts meanwhile, waits for it with every
// mapping it makes. The memory is fresh and zero; a zero written keeps it so.
void beruehren(char *p, size_t laenge)
{
    for (size_t i = 0; i < laenge; i += kSeite4K)
        *static_cast<volatile char *>(p + i) = 0;
}

// Filled by a few threads side by side: on a virtual machine, most of the
// time goes into the host backing each page, and it serves them in parallel.
// A part whose thread cannot be started is filled here.
void fuellen(char *p, size_t laenge)
{
    constexpr size_t kTeile = 4;
    constexpr size_t kGrosseSeite = size_t(2) << 20;
    const size_t teil = (laenge / kTeile + kGrosseSeite - 1) / kGrosseSeite * kGrosseSeite;
    std::array<std::thread, kTeile> helfer;
    for (size_t i = 1; i < kTeile && i * teil < laenge; ++i) {
        const size_t n = std::min(teil, laenge - i * teil);
        try {
            helfer[i] = std::thread([=] { beruehren(p + i * teil, n); });
        } catch (const std::system_error &) {
            beruehren(p + i * teil, n);
        }
    }
    beruehren(p, std::min(teil, laenge));
    for (std::thread &t : helfer) {
        if (t.joinable())
            t.join();
    }
}

} // namespace

// Stands in for the C library's mmap for the whole program; it passes every
// call on unchanged unless a GrosseSeiten is alive on the calling thread.
extern "C" void *mmap(void *adresse, size_t laenge, int schutz, int art, int fd, off_t versatz)
{
    const bool gross = t_grosseSeiten && (art & MAP_ANONYMOUS) && laenge >= kAbGroesse;
    // Filled only after the advice, or it would come in small pages.
    const int eigeneArt = gross ? (art & ~MAP_POPULATE) : art;
    // Each argument as a full register: syscall() reads longs.
    void *p = reinterpret_cast<void *>(
        syscall(SYS_mmap, adresse, laenge, long(schutz), long(eigeneArt), long(fd), long(versatz)));
    if (p == MAP_FAILED || !gross)
        return p;
    if (!grosseSeitenAus())
        madvise(p, laenge, MADV_HUGEPAGE);
    // A child forked meanwhile (a helper the desktop libraries start) would
    // make every page copy-on-write for the rest of the hash; it gets none.
    madvise(p, laenge, MADV_DONTFORK);
    // Filled as asked; a mapping that cannot be written stays to be read in
    // as it is used.
    if ((art & MAP_POPULATE) && (schutz & PROT_WRITE))
        fuellen(static_cast<char *>(p), laenge);
    return p;
}
#endif

namespace objectdb {

GrosseSeiten::GrosseSeiten()
    : m_vorher(t_grosseSeiten)
{
    t_grosseSeiten = true;
}

GrosseSeiten::~GrosseSeiten() { t_grosseSeiten = m_vorher; }

bool GrosseSeiten::Wirksam()
{
#if !EIGENES_MMAP
    return false;
#else
    return dlsym(RTLD_DEFAULT, "mmap") == reinterpret_cast<void *>(&::mmap);
#endif
}

} // namespace objectdb
