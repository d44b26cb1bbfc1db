// Dialog 209 "Paste": a small clipboard inspector. Lists every format on the
// clipboard, shows the chosen one as text (and follows clipboard changes
// while open, as a clipboard viewer), and pastes its data at the caret,
// inserted or overwriting, any number of times. 8-bit text is decoded from
// escaped byte text unless asked not to; every other format is pasted as
// the bytes it holds.
#pragma once

#include <cstdint>

class EditorAccess;

void pasteCommand(EditorAccess& e, unsigned id);

// The viewer shows at most this many characters of a format; a longer text
// is cut there. The edit control lays out every character it is given
// (about 1 us each when it does not wrap lines), and the viewer is refilled
// on every clipboard change.
constexpr uint32_t kPasteViewerLimit = 128u << 10;
