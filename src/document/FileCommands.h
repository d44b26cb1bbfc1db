// The File menu's commands on whole files: Insert, Delete, Execute, Save
// Selection as and Properties.
#pragma once

class CHexWindow;

void insertFileCommand(CHexWindow& e, unsigned id);
void deleteFileCommand(CHexWindow& e, unsigned id);
void executeFileCommand(CHexWindow& e, unsigned id);
void saveSelectionCommand(CHexWindow& e, unsigned id);
void propertiesCommand(CHexWindow& e, unsigned id);

// Inserts all bytes of the file at the caret, read in chunks straight into
// the document. Nothing is inserted when the file cannot be opened or read
// to its end, or would make the document 2 GiB or larger (each with its
// message), or when the progress dialog's Cancel is pressed. 1 on success.
int insertFileAtCaret(CHexWindow& e, const char* name);
// Writes the selected bytes into target through a temporary file beside
// it, so that a failure leaves an existing target as it was. 1 on success.
int saveSelectionTo(CHexWindow& e, const char* target);
