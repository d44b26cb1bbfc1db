// Shell shortcut files: the one home of the shell-link COM code.
#pragma once

#include <windows.h>

// Saves a shortcut at link that starts target: no arguments, working
// folder, description, icon or hot key; an existing file is replaced. The
// link's folder is created first when missing (one level). Failures are
// silent: that folder then has no shortcut.
void createShellLink(const char* target, const char* link);
// Loads name as a shell shortcut: 0 with the target path in target (1024
// characters), negative when name is no shortcut or a step fails. Failures
// of the shell-link object itself are reported in an error box owned by
// window.
int resolveShellLink(HWND window, const char* name, char* target);
