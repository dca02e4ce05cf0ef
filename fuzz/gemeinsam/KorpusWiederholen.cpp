// Replays a fuzzer's corpus through its entry function: every file of the
// directories (or the files) named on the command line, in name order. Built
// with the normal compiler, so the sanitizer build of CI runs the corpus.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv);
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size);

int main(int argc, char **argv)
{
    LLVMFuzzerInitialize(&argc, &argv);
    std::vector<std::filesystem::path> dateien;
    for (int i = 1; i < argc; ++i) {
        const std::filesystem::path p(argv[i]);
        if (std::filesystem::is_directory(p)) {
            for (const auto &e : std::filesystem::directory_iterator(p)) {
                if (e.is_regular_file())
                    dateien.push_back(e.path());
            }
        } else {
            dateien.push_back(p);
        }
    }
    std::sort(dateien.begin(), dateien.end());
    if (dateien.empty()) {
        std::fprintf(stderr, "Kein Korpus gefunden\n");
        return 1;
    }
    for (const auto &p : dateien) {
        std::ifstream f(p, std::ios::binary);
        const std::vector<char> daten((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
        std::fprintf(stderr, "%s\n", p.filename().c_str());
        LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t *>(daten.data()), daten.size());
    }
    std::fprintf(stderr, "%zu Eingaben ohne Fehler\n", dateien.size());
    return 0;
}
