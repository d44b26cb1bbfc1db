// Every command's handler, found by its CommandId. The command table
// (CommandTable.h) holds the key, menu item and guard; this table beside it
// holds what runs. A handler lives in its tool's unit.
#pragma once

class CHexWindow;

// id is the command being run, for handlers shared by several commands.
using CommandHandler = void (*)(CHexWindow& editor, unsigned id);

struct HandlerEntry {
    unsigned id;          // CommandId
    CommandHandler run;
};

// The handler of a command, or null.
CommandHandler handlerFor(unsigned id);
// The whole handler table, in CommandId order.
const HandlerEntry* handlerTable(unsigned* count);
// Puts run in the table for id and returns what was there (for tests that
// watch whether a command's handler is reached). Unknown ids change nothing.
CommandHandler swapHandler(unsigned id, CommandHandler run);
