// The option dialogs' commands: Binary Mode, Data Mode, Character Set,
// Color Options and View Settings. Each changes the options in memory and
// the view at once; the options reach the registry with the others when
// the program ends.
#pragma once

class CHexWindow;

void binaryModeCommand(CHexWindow& e, unsigned id);
void dataModeCommand(CHexWindow& e, unsigned id);
void characterSetCommand(CHexWindow& e, unsigned id);
void colorsCommand(CHexWindow& e, unsigned id);
void viewSettingsCommand(CHexWindow& e, unsigned id);
