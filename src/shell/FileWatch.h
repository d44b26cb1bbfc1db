// Outside changes of the document's file: the folder it lies in is watched
// by a small thread that only posts kFileChangedMessage to the frame, and the
// frame looks at the file again on that message and when it is activated.
// What to ask is decided by COutsideChanges (document/OutsideChange.h); no
// question is shown while a modal dialog or a long operation runs: the look
// is repeated on a timer until they have ended. Reload lives here too.
#pragma once

#include <windows.h>

#include <string>

#include "base/Owners.h"
#include "document/OutsideChange.h"

class CHexWindow;

// Posted to the frame when the watched folder changed (once until handled).
constexpr UINT kFileChangedMessage = WM_APP + 0x31;
// The frame's timer that repeats a look put off by a dialog or operation.
constexpr UINT_PTR kOutsideCheckTimer = 0x0F11;

// A change notification handle (FindCloseChangeNotification).
class CChangeNotification {
public:
    CChangeNotification() = default;
    ~CChangeNotification() { reset(); }
    VELMOR_NO_COPY(CChangeNotification);
    bool open(const std::string& folder);
    void reset();
    HANDLE get() const { return handle; }

private:
    HANDLE handle = INVALID_HANDLE_VALUE;
};

// A kernel handle that is null when empty (event, thread).
class CKernelHandle {
public:
    CKernelHandle() = default;
    ~CKernelHandle() { reset(); }
    VELMOR_NO_COPY(CKernelHandle);
    void reset(HANDLE h = nullptr) {
        if (handle) CloseHandle(handle);
        handle = h;
    }
    HANDLE get() const { return handle; }

private:
    HANDLE handle = nullptr;
};

// The folder watched and the thread that waits for its changes. The thread
// touches nothing of the editor: it posts the message and waits again.
class CFolderWatch {
public:
    CFolderWatch() = default;
    ~CFolderWatch() { stop(); }
    VELMOR_NO_COPY(CFolderWatch);
    bool start(const std::string& folder, HWND target, UINT message);
    void stop();
    bool watching(const std::string& folder) const { return thread.get() && watched == folder; }
    // The posted message was taken: the next change posts another.
    void taken() { InterlockedExchange(&posted, 0); }

private:
    static DWORD WINAPI run(void* self);
    CChangeNotification change;
    CKernelHandle stopEvent;
    CKernelHandle thread;
    std::string watched;
    HWND target = nullptr;
    UINT message = 0;
    volatile LONG posted = 0;
};

// The editor's side: what is watched, what was asked.
class COutsideWatch {
public:
    // Watches the folder of the document's file, or nothing when the
    // document has no file whose identity is known. After a load or save.
    void follow(CHexWindow& e);
    // Asks for a look at the file at the next turn of the message loop
    // (the frame was activated).
    void poke(HWND frame);
    // Looks at the file now and asks what its change calls for.
    void check(CHexWindow& e);
    // Before a save onto target: false when target is the document's own
    // file, changed outside since it was read or saved, and the user chose
    // not to overwrite it.
    bool mayOverwrite(CHexWindow& e, const char* target);

private:
    // Whether the document's identity is that of the file followed.
    bool knowsFile(const CHexWindow& e) const;

    CFolderWatch folder;
    // The name the identity was taken for at the last load or save.
    std::string followed;
    COutsideChanges changes;
    bool asking = false;  // one of its own boxes is up
};

// The file at name now: present with its identity, gone, or unknown.
FileNow lookAtFile(const char* name);
// Reads the document's file again (a block: the same block), keeping the
// caret's offset and the scroll position where they still exist. No save
// question: the caller has asked.
void reloadDocument(CHexWindow& e);
// File > Reload: the save question when modified, then reloadDocument.
void reloadCommand(CHexWindow& e, unsigned id);
