// The five checksums of files made by checksum_files.sh, against the digests
// md5sum, sha1sum, sha256sum, sha512sum and Python's zlib gave for them; and
// bcrypt.dll loaded only when the first system hasher is made; and the
// Checksums dialog of the real frame (Ctrl+Shift+U) over the same files, of
// the whole document and of a selection, its Copy buttons, and Cancel.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "base/Spans.h"
#include "harness/Clipboard.h"
#include "harness/Harness.h"
#include "resources/resource.h"
#include "tools/Checksums.h"
#include "tools/ChecksumsCng.h"

using namespace checksums;

namespace {

// A Unix path reaches Wine through drive Z:.
std::string filesDir() {
    const char* build = std::getenv("VELMOR_BUILD");
    if (!build) return "";
    return std::string(build[0] == '/' ? "Z:" : "") + build + "/checksum-files/";
}

std::vector<uint8_t> readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

// First, before any other test made a hasher.
TEST(Checksums, BcryptLoadsAtTheFirstSystemHasher) {
    EXPECT_EQ(GetModuleHandleA("bcrypt.dll"), nullptr);
    std::unique_ptr<CHasher> sha = makeSystemHasher(Digest::Sha256);
    EXPECT_NE(GetModuleHandleA("bcrypt.dll"), nullptr);
    sha->update(reinterpret_cast<const uint8_t*>("abc"), 3);
    EXPECT_EQ(digestText(sha->finish()), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
}

TEST(Checksums, FilesAgainstTheSystemTools) {
    const std::string dir = filesDir();
    ASSERT_FALSE(dir.empty()) << "VELMOR_BUILD is not set";
    std::ifstream list(dir + "digests.txt");
    ASSERT_TRUE(list.good()) << dir << "digests.txt";
    int files = 0;
    for (std::string line; std::getline(list, line);) {
        std::istringstream fields(line);
        std::string name;
        std::vector<std::string> expected(5);
        fields >> name;
        for (std::string& e : expected) fields >> e;
        std::vector<uint8_t> bytes = readFile(dir + name);
        // Spans that are not a multiple of the chunk: chunks end early at
        // every span border.
        for (size_t span : {size_t(100003), size_t(SIZE_MAX)}) {
            SCOPED_TRACE(name + " in spans of " + std::to_string(span));
            CMemorySpans spans(bytes, span);
            std::vector<std::unique_ptr<CHasher>> set = makeChecksumSet();
            std::vector<CHasher*> hashers;
            for (auto& h : set) hashers.push_back(h.get());
            ASSERT_TRUE(hashRange(spans, 0, spans.size(), hashers));
            const char* names[] = {"CRC-32", "MD5", "SHA-1", "SHA-256", "SHA-512"};
            for (size_t i = 0; i < 5; ++i) {
                EXPECT_STREQ(set[i]->name(), names[i]);
                EXPECT_EQ(digestText(set[i]->finish()), expected[i]) << names[i];
            }
        }
        ++files;
    }
    EXPECT_EQ(files, 3);
}

// ---- the Checksums dialog of the real frame ----

namespace {

using harness::Ctrl;
using harness::Shift;

struct FileDigests {
    std::string name;
    std::vector<std::string> digests;  // CRC-32, MD5, SHA-1, SHA-256, SHA-512
};

std::vector<FileDigests> referenceFiles() {
    std::vector<FileDigests> files;
    std::ifstream list(filesDir() + "digests.txt");
    for (std::string line; std::getline(list, line);) {
        std::istringstream fields(line);
        FileDigests f;
        f.digests.resize(5);
        fields >> f.name;
        for (std::string& d : f.digests) fields >> d;
        files.push_back(f);
    }
    return files;
}

// Presses the progress dialog's Cancel as soon as it is shown (it is not
// modal: the answerer of modal dialogs does not see it).
class CancelProgressWhenShown {
public:
    CancelProgressWhenShown() { hook = SetWindowsHookExA(WH_CALLWNDPROCRET, shown, nullptr, GetCurrentThreadId()); }
    ~CancelProgressWhenShown() {
        if (hook) UnhookWindowsHookEx(hook);
    }
    CancelProgressWhenShown(const CancelProgressWhenShown&) = delete;
    CancelProgressWhenShown& operator=(const CancelProgressWhenShown&) = delete;
    static int pressed;

private:
    static LRESULT CALLBACK shown(int code, WPARAM wParam, LPARAM lParam) {
        const auto* m = reinterpret_cast<const CWPRETSTRUCT*>(lParam);
        if (code == HC_ACTION && m->message == WM_WINDOWPOSCHANGED &&
            (reinterpret_cast<const WINDOWPOS*>(m->lParam)->flags & SWP_SHOWWINDOW) &&
            GetDlgItem(m->hwnd, IDC_PROGRESS_CANCEL)) {
            ++pressed;
            PostMessageA(m->hwnd, WM_COMMAND, MAKEWPARAM(IDC_PROGRESS_CANCEL, BN_CLICKED),
                         LPARAM(GetDlgItem(m->hwnd, IDC_PROGRESS_CANCEL)));
        }
        return CallNextHookEx(nullptr, code, wParam, lParam);
    }
    HHOOK hook = nullptr;
};
int CancelProgressWhenShown::pressed = 0;

class ChecksumsDialog : public harness::EditorTest {
protected:
    // Runs Ctrl+Shift+U; the dialog's range line and five fields, read
    // before "Copy All" and Close are pressed.
    std::vector<std::string> run(std::string* range) {
        std::vector<std::string> fields;
        harness::Dialog& dialog = answer.next([&](harness::Dialog& d) {
            *range = d.get(IDC_CK_RANGE);
            for (int id = IDC_CK_CRC32; id <= IDC_CK_SHA512; ++id) fields.push_back(d.get(id));
            d.press(IDC_CK_COPY_ALL);
            d.press(IDCANCEL);
        });
        key('U', Ctrl | Shift);
        EXPECT_TRUE(dialog.seen);
        EXPECT_EQ(dialog.title, "Checksums");
        return fields;
    }
};

const char* const kNames[] = {"CRC-32", "MD5", "SHA-1", "SHA-256", "SHA-512"};

std::string tabbed(const std::vector<std::string>& digests) {
    std::string text;
    for (size_t i = 0; i < 5; ++i) text += std::string(kNames[i]) + "\t" + digests[i] + "\r\n";
    return text;
}

TEST_F(ChecksumsDialog, WholeDocumentsAndASelectionAgainstTheSystemTools) {
    const std::vector<FileDigests> files = referenceFiles();
    ASSERT_EQ(files.size(), 3u) << filesDir();
    for (const FileDigests& f : files) {
        SCOPED_TRACE(f.name);
        const std::vector<uint8_t> bytes = readFile(filesDir() + f.name);
        setBytes(bytes);
        std::string range;
        EXPECT_EQ(run(&range), f.digests);
        EXPECT_EQ(range, "Whole document (" + std::string(bytes.size() == 1 ? "1 byte" : "") +
                             (bytes.size() == 0 ? "0 bytes" : "") + (bytes.size() > 1 ? "3,145,733 bytes" : "") + ")");
        EXPECT_EQ(harness::clipboardText(frame()), tabbed(f.digests));
        EXPECT_FALSE(theEditor->document.modified);
    }
    // The one-byte file's byte selected inside other bytes: its digests.
    for (const FileDigests& f : files) {
        const std::vector<uint8_t> one = readFile(filesDir() + f.name);
        if (one.size() != 1) continue;
        std::vector<uint8_t> doc = harness::pattern(40, 9);
        doc[0x15] = one[0];
        setBytes(doc);
        theEditor->tools().select(0x15, 0x15);
        std::string range;
        EXPECT_EQ(run(&range), f.digests);
        EXPECT_EQ(range, "Selection: 0x15 to 0x15 (1 byte)");
    }
}

TEST_F(ChecksumsDialog, EachCopyButtonCopiesItsDigest) {
    setBytes({'a', 'b', 'c'});
    std::vector<std::string> copied;
    answer.next([&](harness::Dialog& d) {
        for (int i = 0; i < 5; ++i) {
            const int id = IDC_CK_COPY_CRC32 + i;  // sent, so that it is done before the look
            SendMessageA(d.hwnd, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), LPARAM(GetDlgItem(d.hwnd, id)));
            copied.push_back(harness::clipboardText(d.hwnd));
        }
        d.press(IDCANCEL);
    });
    key('U', Ctrl | Shift);
    ASSERT_EQ(copied.size(), 5u);
    EXPECT_EQ(copied[0], "352441c2");
    EXPECT_EQ(copied[1], "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(copied[2], "a9993e364706816aba3e25717850c26c9cd0d89d");
    EXPECT_EQ(copied[3], "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    EXPECT_EQ(copied[4],
              "ddaf35a193617abacc417349ae20413112e6fa4e89a97ea20a9eeee64b55d39a"
              "2192992a274fc1a836ba3c23a3feebbd454d4423643ce80e2a9ac94fa54ca49f");
}

TEST_F(ChecksumsDialog, CancelDuringTheComputationShowsNothing) {
    setBytes(harness::pattern(96u << 20, 5));
    CancelProgressWhenShown cancel;
    answer.next(IDCANCEL);  // a Checksums dialog, should one come, is closed (and counted)
    key('U', Ctrl | Shift);
    EXPECT_EQ(CancelProgressWhenShown::pressed, 1);
    EXPECT_TRUE(answer.seen().empty());  // no Checksums dialog after the Cancel
    EXPECT_FALSE(theEditor->operation.busy);
    EXPECT_FALSE(IsWindowVisible(FindWindowA("#32770", "Opening in progress ...")));
    answer.clear();
}

}  // namespace
