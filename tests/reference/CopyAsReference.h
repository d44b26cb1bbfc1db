// Texts of Copy As for every byte value and for short ranges, made in
// Python: Base64 by base64.b64encode, hex by bytes.hex().upper(), the bytes
// literal equal to repr(bytes(range(256))) and checked to read back with
// eval, the C array by the layout CopyAsText.h states.
#pragma once

#include <cstdint>

namespace copyas_reference {

// Holds the expected texts of one run of bytes in five formats, as constants that a produced text
// can be compared with character by character. The short runs are prefixes of kShort:
// kShortLengths gives the length and kShortTexts, at the same index, the texts. kEveryByte covers
// the values that the short runs leave out. The tables fill this struct by position and its fields
// share one type, so reordering them would still compile but put texts under the wrong format. No
// text holds a raw zero byte, since byte 0x00 is spelled out in each format, so the terminating
// zero marks the true end.
struct Texts {
    // Rows hold 16 values in lower-case hex, indented by four spaces and ended by CR LF. A comma
    // follows each value but the last, with no blank after it at a row's end, and nothing follows
    // the closing brace and semicolon. No bytes give an empty text, not an array of size 0.
    const char* cArray;
    // Two upper-case digits for each byte with nothing between them, so the text is twice as long
    // as the run: 0x27, 0x5C, 0x22 give 275C22.
    const char* hexString;
    // The same upper-case digits with one blank between bytes and none at either end, so n bytes
    // give 3n - 1 characters when n is not 0: three bytes give 8.
    const char* hexSpaced;
    // The standard alphabet with + and /, padded with = to a multiple of four and never broken
    // into lines: the 256 bytes give 344 characters in one piece, ending in two padding signs.
    const char* base64;
    // The quotes around it are single in each entry, even where Python's own repr would switch to
    // double ones: the lone byte 0x27 is b'\'' here. A double quote therefore stands unescaped,
    // while tab, line feed and carriage return have their short escapes and the other unprintable
    // bytes a lower-case \x form. No bytes give b'', the one format whose text is not empty then.
    const char* python;
};

// The first bytes of these, taken 0, 1, 2, 3, 15, 16 and 17 at a time.
const uint8_t kShort[17] = {0x27, 0x5C, 0x22, 0x0A, 0x0D, 0x09, 0x7F, 0x20, 0x7E, 0x00, 0xFF, 0x80, 0x41, 0x61, 0x30, 0x1F, 0x9C};
// Lengths 1, 2 and 3 meet the three Base64 endings (two padding signs, one, none), and 15, 16 and
// 17 lie around the 16 values of a C array row. None may exceed the 17 bytes of kShort, and a
// length added here needs its entry at the same place in kShortTexts.
const unsigned kShortLengths[] = {0, 1, 2, 3, 15, 16, 17};
// The row limit shows in the last two entries: with 16 bytes 0x1f ends the only row and has no
// comma, with 17 it gains one and 0x9c starts a second row. The backslashes are doubled for the
// C++ compiler, so the Python text of the first two bytes, b'\'\\', takes more of them in the
// source.
const Texts kShortTexts[] = {
    {"",
     "",
     "",
     "",
     "b''"},
    {"unsigned char data[1] = {\r\n"
        "    0x27\r\n"
        "};",
     "27",
     "27",
     "Jw==",
     "b'\\''"},
    {"unsigned char data[2] = {\r\n"
        "    0x27, 0x5c\r\n"
        "};",
     "275C",
     "27 5C",
     "J1w=",
     "b'\\'\\\\'"},
    {"unsigned char data[3] = {\r\n"
        "    0x27, 0x5c, 0x22\r\n"
        "};",
     "275C22",
     "27 5C 22",
     "J1wi",
     "b'\\'\\\\\"'"},
    {"unsigned char data[15] = {\r\n"
        "    0x27, 0x5c, 0x22, 0x0a, 0x0d, 0x09, 0x7f, 0x20, 0x7e, 0x00, 0xff, 0x80, 0x41, 0x61, 0x30\r\n"
        "};",
     "275C220A0D097F207E00FF80416130",
     "27 5C 22 0A 0D 09 7F 20 7E 00 FF 80 41 61 30",
     "J1wiCg0JfyB+AP+AQWEw",
     "b'\\'\\\\\"\\n\\r\\t\\x7f ~\\x00\\xff\\x80Aa0'"},
    {"unsigned char data[16] = {\r\n"
        "    0x27, 0x5c, 0x22, 0x0a, 0x0d, 0x09, 0x7f, 0x20, 0x7e, 0x00, 0xff, 0x80, 0x41, 0x61, 0x30, 0x1f\r\n"
        "};",
     "275C220A0D097F207E00FF804161301F",
     "27 5C 22 0A 0D 09 7F 20 7E 00 FF 80 41 61 30 1F",
     "J1wiCg0JfyB+AP+AQWEwHw==",
     "b'\\'\\\\\"\\n\\r\\t\\x7f ~\\x00\\xff\\x80Aa0\\x1f'"},
    {"unsigned char data[17] = {\r\n"
        "    0x27, 0x5c, 0x22, 0x0a, 0x0d, 0x09, 0x7f, 0x20, 0x7e, 0x00, 0xff, 0x80, 0x41, 0x61, 0x30, 0x1f,\r\n"
        "    0x9c\r\n"
        "};",
     "275C220A0D097F207E00FF804161301F9C",
     "27 5C 22 0A 0D 09 7F 20 7E 00 FF 80 41 61 30 1F 9C",
     "J1wiCg0JfyB+AP+AQWEwH5w=",
     "b'\\'\\\\\"\\n\\r\\t\\x7f ~\\x00\\xff\\x80Aa0\\x1f\\x9c'"},
};

// The bytes 0 to 255 in order.
const Texts kEveryByte =
    {"unsigned char data[256] = {\r\n"
        "    0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0a, 0x0b, 0x0c, 0x0d, 0x0e, 0x0f,\r\n"
        "    0x10, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17, 0x18, 0x19, 0x1a, 0x1b, 0x1c, 0x1d, 0x1e, 0x1f,\r\n"
        "    0x20, 0x21, 0x22, 0x23, 0x24, 0x25, 0x26, 0x27, 0x28, 0x29, 0x2a, 0x2b, 0x2c, 0x2d, 0x2e, 0x2f,\r\n"
        "    0x30, 0x31, 0x32, 0x33, 0x34, 0x35, 0x36, 0x37, 0x38, 0x39, 0x3a, 0x3b, 0x3c, 0x3d, 0x3e, 0x3f,\r\n"
        "    0x40, 0x41, 0x42, 0x43, 0x44, 0x45, 0x46, 0x47, 0x48, 0x49, 0x4a, 0x4b, 0x4c, 0x4d, 0x4e, 0x4f,\r\n"
        "    0x50, 0x51, 0x52, 0x53, 0x54, 0x55, 0x56, 0x57, 0x58, 0x59, 0x5a, 0x5b, 0x5c, 0x5d, 0x5e, 0x5f,\r\n"
        "    0x60, 0x61, 0x62, 0x63, 0x64, 0x65, 0x66, 0x67, 0x68, 0x69, 0x6a, 0x6b, 0x6c, 0x6d, 0x6e, 0x6f,\r\n"
        "    0x70, 0x71, 0x72, 0x73, 0x74, 0x75, 0x76, 0x77, 0x78, 0x79, 0x7a, 0x7b, 0x7c, 0x7d, 0x7e, 0x7f,\r\n"
        "    0x80, 0x81, 0x82, 0x83, 0x84, 0x85, 0x86, 0x87, 0x88, 0x89, 0x8a, 0x8b, 0x8c, 0x8d, 0x8e, 0x8f,\r\n"
        "    0x90, 0x91, 0x92, 0x93, 0x94, 0x95, 0x96, 0x97, 0x98, 0x99, 0x9a, 0x9b, 0x9c, 0x9d, 0x9e, 0x9f,\r\n"
        "    0xa0, 0xa1, 0xa2, 0xa3, 0xa4, 0xa5, 0xa6, 0xa7, 0xa8, 0xa9, 0xaa, 0xab, 0xac, 0xad, 0xae, 0xaf,\r\n"
        "    0xb0, 0xb1, 0xb2, 0xb3, 0xb4, 0xb5, 0xb6, 0xb7, 0xb8, 0xb9, 0xba, 0xbb, 0xbc, 0xbd, 0xbe, 0xbf,\r\n"
        "    0xc0, 0xc1, 0xc2, 0xc3, 0xc4, 0xc5, 0xc6, 0xc7, 0xc8, 0xc9, 0xca, 0xcb, 0xcc, 0xcd, 0xce, 0xcf,\r\n"
        "    0xd0, 0xd1, 0xd2, 0xd3, 0xd4, 0xd5, 0xd6, 0xd7, 0xd8, 0xd9, 0xda, 0xdb, 0xdc, 0xdd, 0xde, 0xdf,\r\n"
        "    0xe0, 0xe1, 0xe2, 0xe3, 0xe4, 0xe5, 0xe6, 0xe7, 0xe8, 0xe9, 0xea, 0xeb, 0xec, 0xed, 0xee, 0xef,\r\n"
        "    0xf0, 0xf1, 0xf2, 0xf3, 0xf4, 0xf5, 0xf6, 0xf7, 0xf8, 0xf9, 0xfa, 0xfb, 0xfc, 0xfd, 0xfe, 0xff\r\n"
        "};",
     "000102030405060708090A0B0C0D0E0F101112131415161718191A1B1C1D1E1F202122232425262728292A2B2C2D2E2F303132333435363738393A3B3C3D3E3F404142434445464748494A4B4C4D4E4F505152535455565758595A5B5C5D5E5F606162636465666768696A6B6C6D6E6F707172737475767778797A7B7C7D7E7F808182838485868788898A8B8C8D8E8F909192939495969798999A9B9C9D9E9FA0A1A2A3A4A5A6A7A8A9AAABACADAEAFB0B1B2B3B4B5B6B7B8B9BABBBCBDBEBFC0C1C2C3C4C5C6C7C8C9CACBCCCDCECFD0D1D2D3D4D5D6D7D8D9DADBDCDDDEDFE0E1E2E3E4E5E6E7E8E9EAEBECEDEEEFF0F1F2F3F4F5F6F7F8F9FAFBFCFDFEFF",
     "00 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F 10 11 12 13 14 15 16 17 18 19 1A 1B 1C 1D 1E 1F 20 21 22 23 24 25 26 27 28 29 2A 2B 2C 2D 2E 2F 30 31 32 33 34 35 36 37 38 39 3A 3B 3C 3D 3E 3F 40 41 42 43 44 45 46 47 48 49 4A 4B 4C 4D 4E 4F 50 51 52 53 54 55 56 57 58 59 5A 5B 5C 5D 5E 5F 60 61 62 63 64 65 66 67 68 69 6A 6B 6C 6D 6E 6F 70 71 72 73 74 75 76 77 78 79 7A 7B 7C 7D 7E 7F 80 81 82 83 84 85 86 87 88 89 8A 8B 8C 8D 8E 8F 90 91 92 93 94 95 96 97 98 99 9A 9B 9C 9D 9E 9F A0 A1 A2 A3 A4 A5 A6 A7 A8 A9 AA AB AC AD AE AF B0 B1 B2 B3 B4 B5 B6 B7 B8 B9 BA BB BC BD BE BF C0 C1 C2 C3 C4 C5 C6 C7 C8 C9 CA CB CC CD CE CF D0 D1 D2 D3 D4 D5 D6 D7 D8 D9 DA DB DC DD DE DF E0 E1 E2 E3 E4 E5 E6 E7 E8 E9 EA EB EC ED EE EF F0 F1 F2 F3 F4 F5 F6 F7 F8 F9 FA FB FC FD FE FF",
     "AAECAwQFBgcICQoLDA0ODxAREhMUFRYXGBkaGxwdHh8gISIjJCUmJygpKissLS4vMDEyMzQ1Njc4OTo7PD0+P0BBQkNERUZHSElKS0xNTk9QUVJTVFVWV1hZWltcXV5fYGFiY2RlZmdoaWprbG1ub3BxcnN0dXZ3eHl6e3x9fn+AgYKDhIWGh4iJiouMjY6PkJGSk5SVlpeYmZqbnJ2en6ChoqOkpaanqKmqq6ytrq+wsbKztLW2t7i5uru8vb6/wMHCw8TFxsfIycrLzM3Oz9DR0tPU1dbX2Nna29zd3t/g4eLj5OXm5+jp6uvs7e7v8PHy8/T19vf4+fr7/P3+/w==",
     "b'\\x00\\x01\\x02\\x03\\x04\\x05\\x06\\x07\\x08\\t\\n\\x0b\\x0c\\r\\x0e\\x0f\\x10\\x11\\x12\\x13\\x14\\x15\\x16\\x17\\x18\\x19\\x1a\\x1b\\x1c\\x1d\\x1e\\x1f !\"#$%&\\'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\\\]^_`abcdefghijklmnopqrstuvwxyz{|}~\\x7f\\x80\\x81\\x82\\x83\\x84\\x85\\x86\\x87\\x88\\x89\\x8a\\x8b\\x8c\\x8d\\x8e\\x8f\\x90\\x91\\x92\\x93\\x94\\x95\\x96\\x97\\x98\\x99\\x9a\\x9b\\x9c\\x9d\\x9e\\x9f\\xa0\\xa1\\xa2\\xa3\\xa4\\xa5\\xa6\\xa7\\xa8\\xa9\\xaa\\xab\\xac\\xad\\xae\\xaf\\xb0\\xb1\\xb2\\xb3\\xb4\\xb5\\xb6\\xb7\\xb8\\xb9\\xba\\xbb\\xbc\\xbd\\xbe\\xbf\\xc0\\xc1\\xc2\\xc3\\xc4\\xc5\\xc6\\xc7\\xc8\\xc9\\xca\\xcb\\xcc\\xcd\\xce\\xcf\\xd0\\xd1\\xd2\\xd3\\xd4\\xd5\\xd6\\xd7\\xd8\\xd9\\xda\\xdb\\xdc\\xdd\\xde\\xdf\\xe0\\xe1\\xe2\\xe3\\xe4\\xe5\\xe6\\xe7\\xe8\\xe9\\xea\\xeb\\xec\\xed\\xee\\xef\\xf0\\xf1\\xf2\\xf3\\xf4\\xf5\\xf6\\xf7\\xf8\\xf9\\xfa\\xfb\\xfc\\xfd\\xfe\\xff'"};

}  // namespace copyas_reference
