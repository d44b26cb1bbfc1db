// Finding the first difference of two files: this program's compare core
// against cmp, each as a whole process over the same two files, alternately.
//   build/native/bench_compare [MiB] [rounds]
// makes two files of MiB MiB (512 by default) in a fresh folder under
// $TMPDIR that differ only in their last byte (so both sides read them
// whole), times `cmp A B` and `bench_compare --first-difference A B` (which
// maps both files and asks compare::nextRun from offset 0), and removes the
// files again. Both print the offset found; the times include starting the
// process, reading (mapping) the files and the comparison.
#include <fcntl.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "../common/Interleave.h"
#include "base/Spans.h"
#include "tools/CompareCore.h"

extern char** environ;

namespace {

// A whole file mapped read-only, offered as one span.
class CMappedFile {
public:
    explicit CMappedFile(const char* path) {
        fd = open(path, O_RDONLY);
        struct stat st;
        if (fd < 0 || fstat(fd, &st) != 0) return;
        length = size_t(st.st_size);
        if (length) data = static_cast<const uint8_t*>(mmap(nullptr, length, PROT_READ, MAP_PRIVATE | MAP_POPULATE, fd, 0));
        if (data == MAP_FAILED) data = nullptr;
        spans = CMemorySpans(data, data ? length : 0);
    }
    ~CMappedFile() {
        if (data) munmap(const_cast<uint8_t*>(data), length);
        if (fd >= 0) close(fd);
    }
    CMappedFile(const CMappedFile&) = delete;
    CMappedFile& operator=(const CMappedFile&) = delete;

    int fd = -1;
    size_t length = 0;
    const uint8_t* data = nullptr;
    CMemorySpans spans;
};

// As cmp does: 0 when the same, 1 when they differ (the offset printed).
int firstDifference(const char* a, const char* b) {
    CMappedFile x(a), y(b);
    if (x.fd < 0 || y.fd < 0) return 2;
    compare::Run run;
    if (compare::nextRun(x.spans, y.spans, 0, &run) != compare::Result::Found) return 0;
    std::printf("%s %s differ: byte %llu\n", a, b, (unsigned long long)run.start + 1);
    return 1;
}

void runProcess(std::vector<std::string> args) {
    std::vector<char*> argv;
    for (auto& s : args) argv.push_back(&s[0]);
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    pid_t pid;
    if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) {
        std::perror(argv[0]);
        std::exit(2);
    }
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 1) {
        std::fprintf(stderr, "%s did not find the difference\n", argv[0]);
        std::exit(2);
    }
}

bool writeFile(const std::string& path, const std::vector<uint8_t>& bytes, size_t repeat, uint8_t last) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    for (size_t i = 0; i < repeat; ++i) std::fwrite(bytes.data(), 1, bytes.size() - (i + 1 == repeat), f);
    std::fputc(last, f);
    return std::fclose(f) == 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::strcmp(argv[1], "--first-difference") == 0) return firstDifference(argv[2], argv[3]);
    const size_t mib = argc > 1 ? size_t(std::atoi(argv[1])) : 512;
    const int rounds = argc > 2 ? std::atoi(argv[2]) : 7;
    const char* tmp = std::getenv("TMPDIR");
    std::string dirTemplate = std::string(tmp ? tmp : "/tmp") + "/bench_compare.XXXXXX";
    if (!mkdtemp(&dirTemplate[0])) return 2;
    const std::string a = dirTemplate + "/a.bin", b = dirTemplate + "/b.bin";
    std::vector<uint8_t> block(1 << 20);
    uint32_t x = 1;
    for (auto& v : block) v = uint8_t((x = x * 1103515245u + 12345u) >> 16);
    bool written = writeFile(a, block, mib, 0x00) && writeFile(b, block, mib, 0x01);
    char self[4096];
    ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    if (written && n > 0) {
        self[n] = 0;
        std::vector<Contender> contenders = {
            {"cmp A B", [&] { runProcess({"cmp", a, b}); }, nullptr, {}},
            {"compare core (process)", [&] { runProcess({self, "--first-difference", a, b}); }, nullptr, {}},
        };
        interleave(contenders, rounds);
        std::string title = "First difference of two " + std::to_string(mib) + " MiB files at their last byte, " +
                            std::to_string(rounds) + " rounds";
        report(title.c_str(), contenders, 0, double(mib) * 1048576.0);
        std::printf("  speed of the compare core: %.2f x cmp\n",
                    median(contenders[0].seconds) / median(contenders[1].seconds));
    }
    std::remove(a.c_str());
    std::remove(b.c_str());
    rmdir(dirTemplate.c_str());
    return written && n > 0 ? 0 : 2;
}
