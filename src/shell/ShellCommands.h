// Handlers of the commands that belong to the shell itself: movement,
// scrolling, modes, the file commands and help.
#pragma once

class CHexWindow;

void scrollUpCommand(CHexWindow& e, unsigned id);
void scrollDownCommand(CHexWindow& e, unsigned id);
void scrollPageUpCommand(CHexWindow& e, unsigned id);
void scrollPageDownCommand(CHexWindow& e, unsigned id);
// The movement and selection commands, by id.
void moveCaretCommand(CHexWindow& e, unsigned id);
void moveSelectionCommand(CHexWindow& e, unsigned id);
void selectAllCommand(CHexWindow& e, unsigned id);
void tabSwitchCommand(CHexWindow& e, unsigned id);
void insertModeCommand(CHexWindow& e, unsigned id);
void backspaceCommand(CHexWindow& e, unsigned id);
void readonlyCommand(CHexWindow& e, unsigned id);
void makeBackupsCommand(CHexWindow& e, unsigned id);
void removeAllBookmarksCommand(CHexWindow& e, unsigned id);
void helpCommand(CHexWindow& e, unsigned id);
void nothingCommand(CHexWindow& e, unsigned id);
void openCommand(CHexWindow& e, unsigned id);
void openPartiallyCommand(CHexWindow& e, unsigned id);
void newCommand(CHexWindow& e, unsigned id);
void saveCommand(CHexWindow& e, unsigned id);
void saveAsCommand(CHexWindow& e, unsigned id);
