#include "tools/PasteRules.h"

#include <cstdio>
#include <cstring>

namespace {

// Indexed by format - 1, so the order must follow the format numbers 1 to 18.
const char* const kFirstNames[] = {
    "CF_TEXT",     "CF_BITMAP",  "CF_METAFILEPICT", "CF_SYLK",        "CF_DIF",         "CF_TIFF",
    "CF_OEMTEXT",  "CF_DIB",     "CF_PALETTE",      "CF_PENDATA",     "CF_RIFF",        "CF_WAVE",
    "CF_UNICODETEXT", "CF_ENHMETAFILE", "CF_HDROP", "CF_LOCALE",      "CF_DIBV5",       "CF_MAX",
};

void put(char* out, const char* name) {
    std::snprintf(out, kFormatNameSize, "%s", name);
}

}  // namespace

void clipboardFormatName(unsigned format, char* out) {
    if (format >= 1 && format <= 18) return put(out, kFirstNames[format - 1]);
    switch (format) {
    case 0x80: return put(out, "CF_OWNERDISPLAY");
    case 0x81: return put(out, "CF_DSPTEXT");
    case 0x82: return put(out, "CF_DSPBITMAP");
    case 0x83: return put(out, "CF_DSPMETAFILEPICT");
    case 0x8E: return put(out, "CF_DSPENHMETAFILE");
    case 0x200: return put(out, "CF_PRIVATEFIRST");
    case 0x2FF: return put(out, "CF_PRIVATELAST");
    case 0x300: return put(out, "CF_GDIOBJFIRST");
    case 0x3FF: return put(out, "CF_GDIOBJLAST");
    default: break;
    }
    // Both ends of each range already returned from the switch, so only the numbered formats
    // between them get here: 0x305 becomes CF_GDIOBJ5.
    if (format > 0x200 && format < 0x2FF) {
        std::snprintf(out, kFormatNameSize, "CF_PRIVATE%d", int(format - 0x200));
    } else if (format > 0x300 && format < 0x3FF) {
        std::snprintf(out, kFormatNameSize, "CF_GDIOBJ%d", int(format - 0x300));
    } else {
        std::snprintf(out, kFormatNameSize, "0x%.8x", format);
    }
}

bool isHandleFormat(unsigned format) {
    switch (format) {
    case 2:     // CF_BITMAP
    case 9:     // CF_PALETTE
    case 14:    // CF_ENHMETAFILE
    case 0x80:  // CF_OWNERDISPLAY
    case 0x82:  // CF_DSPBITMAP
    case 0x8E:  // CF_DSPENHMETAFILE
        return true;
    default:
        return format >= 0x300 && format <= 0x3FF;  // GDI objects
    }
}

bool isByteTextFormat(unsigned format) {
    return format == 1 || format == 7 || format == 0x81;  // CF_TEXT, CF_OEMTEXT, CF_DSPTEXT
}

uint32_t pasteDataLength(unsigned format, const uint8_t* block, uint32_t size) {
    if (!block) return 0;
    if (isByteTextFormat(format)) {
        const void* zero = std::memchr(block, 0, size);
        return zero ? uint32_t(static_cast<const uint8_t*>(zero) - block) : size;
    }
    if (format == 13) {  // CF_UNICODETEXT
        uint32_t i = 0;
        // Steps by whole units, so the zero pair inside 41 00 00 42 does not end the text. Five
        // bytes without a zero unit give 4.
        for (; i + 1 < size; i += 2)
            if (block[i] == 0 && block[i + 1] == 0) return i;
        return i;  // an odd last byte is no whole unit
    }
    return size;
}

PastePlan planPaste(uint32_t length, uint32_t times, bool timesTooLarge, bool overwrite, uint64_t caret,
                    uint64_t storeSize, uint64_t maxStoreSize) {
    PastePlan plan = {uint64_t(length) * times, PasteError::None};
    uint64_t documentLength = storeSize ? storeSize - 1 : 0;
    if (timesTooLarge && length) plan.total = ~uint64_t(0);
    if (timesTooLarge && !length) plan.total = 0;
    if (overwrite) {
        if (caret > documentLength || plan.total > documentLength - caret) plan.error = PasteError::NoSpace;
    } else if (plan.total > uint64_t(maxStoreSize) - storeSize || storeSize > maxStoreSize) {
        plan.error = PasteError::TooLarge;
    }
    return plan;
}

void fillRepeated(uint8_t* out, const uint8_t* data, uint32_t length, uint32_t times) {
    if (!length || !times) return;
    std::memcpy(out, data, length);
    repeatInPlace(out, length, times);
}

void repeatInPlace(uint8_t* out, uint32_t length, uint32_t times) {
    if (!length || !times) return;
    uint64_t total = uint64_t(length) * times;
    uint64_t done = length;
    while (done < total) {
        // Never more than what is already written, so source and destination cannot overlap in
        // memcpy. For length 3 and times 5, done goes 3, 6, 12, 15, the last chunk being cut to 3.
        uint64_t chunk = done < total - done ? done : total - done;
        std::memcpy(out + done, out, size_t(chunk));
        done += chunk;
    }
}
