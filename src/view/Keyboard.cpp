// Typing and keyboard navigation: characters change the document at the
// caret; movement and selection commands come here from the executor.
#include "shell/CommandTable.h"
#include "shell/HexWindow.h"
#include "base/MessageBoxes.h"
#include "base/NumberParse.h"

namespace {

const char kNoMemory[] = "Not enough free memory avaible!";

uint8_t withNibble(uint8_t b, int digit, bool low) {
    return low ? uint8_t((b & 0xF0) | digit) : uint8_t((b & 0x0F) | (digit << 4));
}

// The caret and the typing mode: a run of typing goes on only from where the
// last character left them.
uint64_t typingCaretKey(const CHexWindow& e) {
    return (uint64_t(e.caretOffset) << 8) | (e.caretLowNibble & 1) | ((e.caretInCharColumn & 1) << 1) |
           ((e.overwriteMode & 1) << 2);
}

}  // namespace

void CHexWindow::onChar(unsigned ch) {
    if (selectionActive) return;
    if (readOnly) {
        showErrorBox(hwnd, "Can not edit file, because readonly mode is on!");
        return;
    }
    char lower[2] = {char(ch), 0};
    CharLowerBuffA(lower, 1);
    int digit = -1;
    if (!caretInCharColumn) {
        digit = hexDigit(lower[0]);
        if (digit < 0) {
            MessageBeep(0xFFFFFFFF);
            return;
        }
    }

    // Characters typed one after another, with nothing else in between,
    // are one undo step.
    const uint64_t caretNow = typingCaretKey(*this);
    const bool continues = typingRunSerial == document.history().serial() && typingRunCaret == caretNow;
    bool typed;
    {
        CDocumentStep step(document, continues);
        typed = typeCharacter(ch, digit);
    }
    typingRunSerial = document.history().serial();
    typingRunCaret = typingCaretKey(*this);
    if (!typed) return;
    reportUnrecordedChange();

    // The document's change has marked the title, the scroll range and the
    // view; the caret scrolls into view and all of it is shown in one paint.
    // Typing leaves the clipboard alone: Paste only needs a new look when
    // the clipboard's sequence number says something else changed it.
    placeCaret(1);
    showDocumentChanges(true);
}

// Changes the document at the caret for one typed character; false (after
// the message) when the store cannot grow.
bool CHexWindow::typeCharacter(unsigned ch, int digit) {
    const uint64_t endSlot = document.getSize() - 1;
    const uint64_t pos = uint64_t(caretOffset);
    if (overwriteMode) {
        if (pos == endSlot) {
            if (!document.growBy(1)) {
                showErrorBox(hwnd, kNoMemory);
                return false;
            }
            // After a removal the end slot holds a stale byte; the new byte
            // starts from zero, so one digit typed there gives 0x40, not 0x4?.
            document.writeByte(pos, 0);
        }
        if (caretInCharColumn) {
            uint8_t value = uint8_t(ch);
            if (characterSet == OEM_CHARSET) {
                char text[2] = {char(ch), 0};
                char oem[2] = {0, 0};
                CharToOemA(text, oem);
                value = uint8_t(oem[0]);
            }
            document.writeByte(pos, value);
            ++caretOffset;
        } else {
            document.writeByte(pos, withNibble(document.byteAt(pos), digit, caretLowNibble != 0));
            caretLowNibble ^= 1;
            if (caretLowNibble == 0) ++caretOffset;
        }
    } else if (caretInCharColumn) {
        if (!document.insertByte(pos, uint8_t(ch))) {
            showErrorBox(hwnd, kNoMemory);
            return false;
        }
        ++caretOffset;
    } else {
        // A new byte on a first digit. On the end slot's second digit there is
        // no byte to change either: insert one there too, so the digit lands
        // in the new byte's low nibble as it does in overwrite mode.
        if (caretLowNibble == 0 || pos == endSlot) {
            if (!document.insertByte(pos, 0x00)) {
                showErrorBox(hwnd, kNoMemory);
                return false;
            }
        }
        document.writeByte(pos, withNibble(document.byteAt(pos), digit, caretLowNibble != 0));
        caretLowNibble ^= 1;
        if (caretLowNibble == 0) ++caretOffset;
    }

    return true;
}

void CHexWindow::moveCaret(unsigned id) {
    const int64_t rowBytes = bytesPerLine ? bytesPerLine : 1;
    const int64_t page = int64_t(visibleLines()) * rowBytes;
    switch (id) {
    case cmd::kLeft_:
        if (caretInCharColumn) {
            --caretOffset;
            caretLowNibble = 1;
        } else {
            caretLowNibble ^= 1;
            if (caretLowNibble == 1) --caretOffset;
        }
        break;
    case cmd::kRight_:
        if (caretInCharColumn) {
            ++caretOffset;
            caretLowNibble = 1;
        } else {
            caretLowNibble ^= 1;
            if (caretLowNibble == 0) ++caretOffset;
        }
        break;
    case cmd::kUp_: caretOffset -= rowBytes; break;
    case cmd::kDown_: caretOffset += rowBytes; break;
    case cmd::kPageUp: caretOffset -= page; break;
    case cmd::kPageDown: caretOffset += page; break;
    case cmd::kHome_:
        caretOffset -= caretOffset % rowBytes;
        caretLowNibble = 0;
        break;
    case cmd::kEnd_:
        caretOffset = caretOffset - caretOffset % rowBytes + rowBytes - 1;
        caretLowNibble = 1;
        break;
    case cmd::kGotoTop:
        caretOffset = 0;
        caretLowNibble = 0;
        break;
    case cmd::kGotoBottom:
        caretOffset = int64_t(document.getSize() - 1);
        caretLowNibble = 1;
        break;
    default:
        break;
    }
}

void CHexWindow::moveSelection(unsigned id) {
    const uint64_t size = document.slotCount();
    if (size <= 1) return;
    const int64_t last = int64_t(size - 2);
    const int64_t rowBytes = bytesPerLine ? bytesPerLine : 1;
    const unsigned short lines = visibleLines();
    const int64_t page = int64_t(lines) * rowBytes;
    int64_t end = selectionEnd;
    bool down = false;
    switch (id) {
    case cmd::kSelLeft: end -= 1; break;
    case cmd::kSelRight: end += 1; down = true; break;
    case cmd::kSelUp: end -= rowBytes; break;
    case cmd::kSelDown: end += rowBytes; down = true; break;
    case cmd::kSelHome: end -= end % rowBytes; break;
    case cmd::kSelEnd: end = end - end % rowBytes + rowBytes - 1; down = true; break;
    case cmd::kSelPageUp: end -= page; break;
    case cmd::kSelPageDown: end += page; down = true; break;
    case cmd::kSelTop: end = 0; break;
    case cmd::kSelBottom: end = last; down = true; break;
    default: return;
    }
    if (end < 0) end = 0;
    if (end > last) end = last;
    selectionEnd = end;
    if (caretOffset >= last + 1) caretOffset = last;

    const uint64_t e = uint64_t(selectionEnd);
    if (down) {
        if (e >= topOffset + uint64_t(lines) * uint64_t(rowBytes)) setTopRow(end / rowBytes - int64_t(lines) + 1);
    } else if (e < topOffset) {
        setTopRow(end / rowBytes);
    }

    selectionAnchor = uint64_t(caretOffset);
    selectionActive = 1;
    DestroyCaret();
    redraw();
}

void CHexWindow::backspace() {
    if (selectionActive || caretOffset <= 0) return;
    if (overwriteMode) {
        --caretOffset;
        clearSelection();
        placeCaret(1);
        redraw();
        return;
    }
    if (readOnly) return;
    if (!document.remove(uint64_t(caretOffset) - 1, 1)) {
        showErrorBox(hwnd, "Could not remove byte!");
        return;
    }
    --caretOffset;
    placeCaret(1);
    // The command's end paints what the removal left stale.
}
