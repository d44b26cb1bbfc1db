// The shortcut list's value names and folder values, link paths, and the
// Explorer entries' key paths and command line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "integration/ShellText.h"

using shell::RegistryValue;

// The expected name is the smallest number from 0 up whose plain decimal spelling is not in the
// list, whatever order the names come in. With "1", "2", "3", "0" and "5" taken, that is "4", not
// one past the highest. The twenty-digit name must neither wrap onto a small number nor end the
// search.
TEST(ShellText, LowestFreeValueNameFillsGaps) {
    struct Case {
        std::vector<std::string> names;
        const char* expected;
    };
    const Case cases[] = {
        {{}, "0"},
        {{"0", "1", "2"}, "3"},
        {{"0", "2"}, "1"},            // a removal leaves a gap that is filled
        {{"2", "1"}, "0"},
        {{"01", "1"}, "0"},           // "01" is another name than "1"
        {{"0", "x", "", "00"}, "1"},  // names that are no numbers take nothing
        {{"0", "99999999999999999999", "1"}, "2"},
        {{"1", "2", "3", "0", "5"}, "4"},
    };
    for (const Case& c : cases) EXPECT_EQ(shell::lowestFreeValueName(c.names), c.expected);
}

TEST(ShellText, LinkPathAddsBackslashOnlyWhenMissingAndFitsAShellPath) {
    // The separator depends on the folder's last character: a drive root already ends in a
    // backslash and must not get a second one. An empty folder gives an empty path, not a link at
    // the root of the current drive.
    EXPECT_EQ(shell::linkPathFor("C:\\Users\\me\\Desktop"), "C:\\Users\\me\\Desktop\\Velmor.lnk");
    EXPECT_EQ(shell::linkPathFor("C:\\"), "C:\\Velmor.lnk");
    EXPECT_EQ(shell::linkPathFor(""), "");
    std::string folder = "C:\\" + std::string(245, 'a');  // 248 + 1 + 10 = 259
    // With the terminating zero, 259 characters fill the 260 of MAX_PATH exactly. One more folder
    // character gives an empty result instead of a cut path.
    EXPECT_EQ(shell::linkPathFor(folder).size(), 259u);
    EXPECT_EQ(shell::linkPathFor(folder + "b"), "");
}

TEST(ShellText, SameFolderIgnoresCaseAndOneTrailingBackslash) {
    struct Case {
        const char* a;
        const char* b;
        bool same;
    };
    const Case cases[] = {
        {"C:\\Users\\Me\\Desktop", "c:\\users\\me\\DESKTOP", true},
        {"C:\\x", "C:\\x\\", true},
        {"C:\\x\\", "C:\\x", true},
        {"C:\\x", "C:\\xy", false},
        {"C:\\x", "C:\\x\\\\", false},
        {"C:\\a", "C:\\b", false},
        {"\\", "\\", true},
        {"", "", true},
    };
    // Only a single trailing backslash is dropped, so "C:\x" and "C:\x\\" with two of them remain
    // different folders.
    for (const Case& c : cases) EXPECT_EQ(shell::sameFolder(c.a, c.b), c.same) << c.a << " | " << c.b;
}

TEST(ShellText, FolderOfValueTakesStringsUpToTheirFirstZero) {
    std::string folder;
    struct Case {
        RegistryValue value;
        bool ok;
        // Null means that only acceptance is checked, as for the 259 letters, the longest folder
        // taken.
        const char* folder;
    };
    // Values with an embedded zero pass their length to std::string, since a bare literal would
    // end at the first zero and the bytes behind it would not be tested.
    const Case cases[] = {
        {{"0", true, std::string("C:\\x\0", 5)}, true, "C:\\x"},
        {{"0", true, "C:\\x"}, true, "C:\\x"},  // no terminator stored
        {{"0", true, std::string("C:\\x\0junk", 9)}, true, "C:\\x"},
        {{"0", false, "C:\\x"}, false, ""},  // another type
        {{"0", true, std::string("\0", 1)}, false, ""},
        {{"0", true, ""}, false, ""},
        {{"0", true, std::string(259, 'a')}, true, nullptr},
        {{"0", true, std::string(260, 'a')}, false, ""},
    };
    for (const Case& c : cases) {
        // The preset text shows that a refused value leaves the caller's string as it was.
        folder = "unchanged";
        EXPECT_EQ(shell::folderOfValue(c.value, &folder), c.ok);
        if (c.ok && c.folder) {
            EXPECT_EQ(folder, c.folder);
        } else if (!c.ok) {
            EXPECT_EQ(folder, "unchanged");
        }
    }
}

TEST(ShellText, EveryValueNamingTheFolderIsCollected) {
    // The same folder twice (once in other letters), another folder, a value
    // of another type holding the same text, and one too long.
    const std::vector<RegistryValue> values = {
        {"0", true, std::string("C:\\Desk\0", 8)},
        {"1", true, "C:\\Other"},
        {"2", true, "c:\\desk\\"},
        {"3", false, "C:\\Desk"},
        {"4", true, std::string(300, 'a')},
    };
    // Names come back in list order. "0" matches once its stored zero is dropped, and "2" matches
    // despite its case and trailing backslash.
    EXPECT_EQ(shell::valuesNamingFolder(values, "C:\\Desk"), (std::vector<std::string>{"0", "2"}));
    EXPECT_TRUE(shell::valuesNamingFolder(values, "C:\\None").empty());
}

TEST(ShellText, ModulePathIsWholeOnlyBelowTheBufferSize) {
    // These are the return values of GetModuleFileName: 0 on failure, the buffer size when the
    // path was cut, otherwise the length without the zero.
    EXPECT_FALSE(shell::wholeModulePath(0, 1024));
    EXPECT_TRUE(shell::wholeModulePath(1, 1024));
    EXPECT_TRUE(shell::wholeModulePath(1023, 1024));
    EXPECT_FALSE(shell::wholeModulePath(1024, 1024));  // cut, perhaps unterminated
    EXPECT_FALSE(shell::wholeModulePath(5000, 1024));
}

TEST(ShellText, VerbAndCommandKeys) {
    // The prefix is put in front unchanged, so it must bring its own trailing backslash.
    EXPECT_EQ(shell::verbKeyPath("", "*"), "*\\shell\\Open in Velmor");
    EXPECT_EQ(shell::commandKeyPath("Software\\Classes\\", "Unknown"),
              "Software\\Classes\\Unknown\\shell\\Open in Velmor\\command");
}

TEST(ShellText, CommandLineQuotesTheProgramAndRefusesWhatDoesNotFit) {
    char out[64];
    // The count leaves out the terminating zero: 34 characters of path, two quotes, a blank and
    // "%1" make 39.
    EXPECT_EQ(shell::contextCommandLine("C:\\Program Files\\Velmor\\Velmor.exe", out, sizeof(out)), 39u);
    EXPECT_STREQ(out, "\"C:\\Program Files\\Velmor\\Velmor.exe\" %1");
    // Exactly filling the buffer, and one byte short of it.
    std::string exe(64 - 6, 'a');
    // 58 letters and 5 added characters make 63, and the zero takes the last byte.
    EXPECT_EQ(shell::contextCommandLine(exe.c_str(), out, sizeof(out)), 63u);
    EXPECT_EQ(std::string(out), "\"" + exe + "\" %1");
    exe += 'a';
    // With 59 letters the zero has no place, so the result is 0 and the buffer holds an empty
    // string, not a cut command.
    EXPECT_EQ(shell::contextCommandLine(exe.c_str(), out, sizeof(out)), 0u);
    EXPECT_STREQ(out, "");
    EXPECT_EQ(shell::contextCommandLine("", out, sizeof(out)), 0u);
    EXPECT_EQ(shell::contextCommandLine(nullptr, out, sizeof(out)), 0u);
    // A quote inside the path would end the quoted program name early, so the path is refused.
    EXPECT_EQ(shell::contextCommandLine("C:\\a\"b.exe", out, sizeof(out)), 0u);
    EXPECT_EQ(shell::contextCommandLine("C:\\a.exe", out, 0), 0u);
}
