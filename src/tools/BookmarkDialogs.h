// Add Bookmark (Ctrl+K) and Remove Bookmark (Alt+K).
#pragma once

class CHexWindow;

void bookmarkAddCommand(CHexWindow& e, unsigned id);
void bookmarkRemoveCommand(CHexWindow& e, unsigned id);
