// Add Bookmark (Ctrl+K) and Remove Bookmark (Alt+K).
#pragma once

class EditorAccess;

void bookmarkAddCommand(EditorAccess& e, unsigned id);
void bookmarkRemoveCommand(EditorAccess& e, unsigned id);
