#pragma once
// The argon2id hash of a stored password takes 64 MiB of fresh memory, which
// libsodium maps and fills at once. In 4 KiB pages that is 16,384 page table
// entries, and on a virtual machine setting them up costs more than the hash
// itself. While a GrosseSeiten lives, a large anonymous mapping made on this
// thread is advised as transparent huge pages (2 MiB) before it is filled,
// and is kept out of forked children; the hash and its parameters stay as
// they are.

namespace objectdb {

class GrosseSeiten
{
public:
    GrosseSeiten();
    ~GrosseSeiten();
    GrosseSeiten(const GrosseSeiten &) = delete;
    GrosseSeiten &operator=(const GrosseSeiten &) = delete;

    // Whether this build's mapping calls go through the advice at all (not so
    // where a sanitizer or a shared build puts another mmap first).
    static bool Wirksam();

private:
    bool m_vorher;
};

} // namespace objectdb
