// Shell shortcut files.
#pragma once

// Saves a shortcut at link that starts target: no arguments, working
// folder, description, icon or hot key; an existing file is replaced. The
// link's folder is created first when missing (one level). Failures are
// silent: that folder then has no shortcut.
void createShellLink(const char* target, const char* link);
