// File names between UTF-8 and UTF-16, the long-path form and the argument
// part of a command line.
#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <string>
#include <vector>

#include "base/WideNames.h"

namespace {

using names::commandLineArguments;
using names::fromUtf16;
using names::isUtf8;
using names::longPathForm;
using names::plainPathForm;
using names::toUtf16;

std::u16string repeated(const std::u16string& part, size_t times) {
    std::u16string s;
    for (size_t i = 0; i < times; ++i) s += part;
    return s;
}

}  // namespace

TEST(WideNames, ValidTextRoundTripsThroughEveryLength) {
    // One, two, three and four UTF-8 bytes; the last needs a surrogate pair.
    struct Case {
        const char* utf8;
        std::u16string utf16;
    } cases[] = {
        {"", u""},
        {"a.bin", u"a.bin"},
        {"\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82.bin", u"\u041F\u0440\u0438\u0432\u0435\u0442.bin"},
        {"\xCE\xB1\xCE\xB2\xCE\xB3", u"\u03B1\u03B2\u03B3"},
        {"\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E", u"\u65E5\u672C\u8A9E"},
        {"\xF0\x9F\x98\x80", u"\U0001F600"},
        {"\xEF\xBF\xBD", u"\uFFFD"},  // a written-out replacement character is text like any other
        {"\xF4\x8F\xBF\xBF", u"\U0010FFFF"},
        {"\xC2\x80\xDF\xBF\xE0\xA0\x80\xED\x9F\xBF\xEE\x80\x80", u"\u0080\u07FF\u0800\uD7FF\uE000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.utf8);
        EXPECT_EQ(toUtf16(c.utf8), c.utf16);
        EXPECT_EQ(fromUtf16(c.utf16), c.utf8);
        EXPECT_TRUE(isUtf8(c.utf8));
    }
}

TEST(WideNames, InvalidBytesBecomeOneReplacementPerMaximalPart) {
    struct Case {
        std::string utf8;
        std::u16string utf16;
    } cases[] = {
        {"a\x80z", u"a\uFFFDz"},                          // stray continuation byte
        {"\xC0\xAF", u"\uFFFD\uFFFD"},                    // overlong '/': both bytes invalid
        {"\xE0\x80\x80", u"\uFFFD\uFFFD\uFFFD"},          // overlong three-byte form
        {"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},          // an encoded surrogate
        {"\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},  // beyond U+10FFFF
        {"\xF0\x9F\x98", u"\uFFFD"},                      // cut short at the end
        {"\xF0\x9F\x98x", u"\uFFFDx"},                    // cut short before ASCII
        {"\xE6\x97\xC3\xA9", u"\uFFFD\u00E9"},            // cut short before a valid sequence
        {"\xFF\xFE", u"\uFFFD\uFFFD"},
        {std::string("a\0b", 3), std::u16string(u"a\0b", 3)},  // an inner zero is kept
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.utf8));
        EXPECT_EQ(toUtf16(c.utf8), c.utf16);
        if (c.utf16.find(u'\uFFFD') != std::u16string::npos) {
            EXPECT_FALSE(isUtf8(c.utf8));
        }
    }
}

TEST(WideNames, UnpairedSurrogatesBecomeReplacements) {
    EXPECT_EQ(fromUtf16(u"\xD83D"), "\xEF\xBF\xBD");
    EXPECT_EQ(fromUtf16(u"\xDE00x"), "\xEF\xBF\xBDx");
    EXPECT_EQ(fromUtf16(std::u16string{0xD83D, 0xD83D, 0xDE00}), "\xEF\xBF\xBD\xF0\x9F\x98\x80");
}

TEST(WideNames, LongFullPathsGetTheirPrefixedForm) {
    const std::u16string deep = repeated(u"\u65E5\u672C\\", 90);  // 270 characters of folders
    const std::u16string shortPath = u"C:\\" + std::u16string(names::kLongPathFrom - 4, u'a');
    struct Case {
        std::u16string in, out;
    } cases[] = {
        {u"C:\\a.bin", u"C:\\a.bin"},                      // short: as it is
        {shortPath, shortPath},                              // one below the limit
        {shortPath + u"b", u"\\\\?\\" + shortPath + u"b"},  // at the limit
        {u"C:\\" + deep + u"x", u"\\\\?\\C:\\" + deep + u"x"},
        {u"c:/" + deep + u"x/y", u"\\\\?\\c:\\" + deep + u"x\\y"},
        {u"\\\\server\\share\\" + deep, u"\\\\?\\UNC\\server\\share\\" + deep},
        {u"//server/share/" + deep, u"\\\\?\\UNC\\server\\share\\" + deep},
        {u"\\\\?\\C:\\" + deep, u"\\\\?\\C:\\" + deep},      // prefixed already
        {u"\\\\.\\C:\\" + deep, u"\\\\.\\C:\\" + deep},
        {deep, deep},                                        // relative: not full
        {u"C:" + deep, u"C:" + deep},                        // drive-relative
        {u"\\" + deep, u"\\" + deep},                        // root-relative
        {u"\\\\\\" + deep, u"\\\\\\" + deep},                // no server name
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(fromUtf16(c.in.substr(0, 40)));
        EXPECT_EQ(longPathForm(c.in), c.out);
    }
}

TEST(WideNames, PlainFormUndoesThePrefix) {
    struct Case {
        std::u16string in, out;
    } cases[] = {
        {u"\\\\?\\C:\\a\\b", u"C:\\a\\b"},
        {u"\\\\?\\UNC\\server\\share\\a", u"\\\\server\\share\\a"},
        {u"\\\\?\\Volume{1234}\\a", u"\\\\?\\Volume{1234}\\a"},  // no plain form
        {u"C:\\a", u"C:\\a"},
        {u"\\\\server\\a", u"\\\\server\\a"},
    };
    for (const Case& c : cases) EXPECT_EQ(plainPathForm(c.in), c.out) << fromUtf16(c.in);
    const std::u16string longPath = u"D:\\" + repeated(u"\u03B1\u03B2\u03B3\\", 80) + u"f.bin";
    EXPECT_EQ(plainPathForm(longPathForm(longPath)), longPath);
}

TEST(WideNames, CommandLineArgumentsFollowTheProgramName) {
    struct Case {
        std::u16string line, arguments;
    } cases[] = {
        {u"Velmor.exe", u""},
        {u"Velmor.exe C:\\a b.bin", u"C:\\a b.bin"},
        {u"\"C:\\Program Files\\Velmor.exe\" \"C:\\\u65E5\u672C.bin\"", u"\"C:\\\u65E5\u672C.bin\""},
        {u"\"C:\\Program Files\\Velmor.exe\"", u""},
        {u"Velmor.exe \t  x", u"x"},
        {u"\"unclosed name x", u""},
        {u"", u""},
    };
    for (const Case& c : cases) EXPECT_EQ(commandLineArguments(c.line), c.arguments) << fromUtf16(c.line);
}

TEST(WideNames, StoredSpellingTakesEachPartFromTheFileSystem) {
    // A file system of a few folders, matched without case; "PROGRA~1" is
    // the 8.3 name of "Program Files".
    const std::map<std::string, std::string> disk = {
        {"c:\\program files", "Program Files"}, {"c:\\progra~1", "Program Files"},
        {"c:\\program files\\velmor", "Velmor"}, {"c:\\program files\\velmor\\data.bin", "Data.BIN"},
        {"\\\\srv\\share\\dir", "Dir"}, {"\\\\srv\\share\\dir\\\xd0\x96.bin", "\xd0\x96.bin"}};
    std::vector<std::string> asked;
    const names::StoredPart found = [&](const std::string& path, std::string* stored) {
        asked.push_back(path);
        std::string key = path;
        for (char& c : key) c = char(std::tolower(static_cast<unsigned char>(c)));
        auto it = disk.find(key);
        if (it == disk.end()) return false;
        *stored = it->second;
        return true;
    };
    struct Case {
        const char* path;
        const char* stored;
    } cases[] = {
        {"c:\\PROGRAM FILES\\velmor\\DATA.bin", "C:\\Program Files\\Velmor\\Data.BIN"},
        {"C:\\PROGRA~1\\Velmor\\data.bin", "C:\\Program Files\\Velmor\\Data.BIN"},
        {"C:\\Program Files\\", "C:\\Program Files\\"},
        // A missing part and everything after it stay as given.
        {"c:\\program files\\NEW\\file.bin", "C:\\Program Files\\NEW\\file.bin"},
        {"C:\\nothing\\velmor", "C:\\nothing\\velmor"},
        // Wildcards would match another file's name.
        {"C:\\progra?1\\velmor", "C:\\progra?1\\velmor"},
        {"\\\\srv\\share\\DIR\\\xd0\x96.BIN", "\\\\srv\\share\\Dir\\\xd0\x96.bin"},
        {"\\\\srv\\share", "\\\\srv\\share"},
        // Forms without a root that can be walked come back as they are.
        {"\\\\?\\C:\\progra~1", "\\\\?\\C:\\progra~1"},
        {"\\\\.\\PhysicalDrive0", "\\\\.\\PhysicalDrive0"},
        {"\\\\srv", "\\\\srv"},
        {"relative\\name", "relative\\name"},
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(names::storedSpelling(c.path, found), c.stored);
    }
    // Each part is looked up under what was found before it.
    asked.clear();
    names::storedSpelling("c:\\progra~1\\velmor\\x", found);
    EXPECT_EQ(asked, (std::vector<std::string>{"C:\\progra~1", "C:\\Program Files\\velmor",
                                               "C:\\Program Files\\Velmor\\x"}));
}
