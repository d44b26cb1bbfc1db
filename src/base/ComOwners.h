// Owners for COM and for menus loaded from the resources: each releases what
// it holds in its destructor and cannot be copied.
#pragma once

#include <windows.h>
#include <objbase.h>
#include <shellapi.h>
#include <shlobj.h>

#include "base/Owners.h"
#include "base/LateLibraries.h"

// COM initialised for this thread while the object lives; uninitialised
// again only when the initialisation succeeded (S_OK or S_FALSE).
class CComScope {
public:
    CComScope() : result(CoInitialize(nullptr)) {}
    ~CComScope() {
        if (SUCCEEDED(result)) CoUninitialize();
    }
    VELMOR_NO_COPY(CComScope);
    bool ok() const { return SUCCEEDED(result); }

private:
    HRESULT result;
};

// One COM interface pointer, released on scope exit.
template <typename T>
class CComPtr {
public:
    CComPtr() = default;
    ~CComPtr() { reset(); }
    VELMOR_NO_COPY(CComPtr);
    void reset() {
        if (pointer) pointer->Release();
        pointer = nullptr;
    }
    // For the functions that hand out a new interface: releases the old one.
    void** out() {
        reset();
        return reinterpret_cast<void**>(&pointer);
    }
    T* get() const { return pointer; }
    T* operator->() const { return pointer; }
    explicit operator bool() const { return pointer != nullptr; }

private:
    T* pointer = nullptr;
};

// A menu loaded from the resources (LoadMenu) and destroyed with its
// sub-menus on scope exit.
class CLoadedMenu {
public:
    explicit CLoadedMenu(HMENU m) : menu(m) {}
    ~CLoadedMenu() {
        if (menu) DestroyMenu(menu);
    }
    VELMOR_NO_COPY(CLoadedMenu);
    HMENU get() const { return menu; }

private:
    HMENU menu;
};

// A drop handle (WM_DROPFILES), finished on scope exit unless finished before.
class CDropHandle {
public:
    explicit CDropHandle(HDROP h) : drop(h) {}
    ~CDropHandle() { finish(); }
    VELMOR_NO_COPY(CDropHandle);
    void finish() {
        if (drop) late::DragFinish(drop);
        drop = nullptr;
    }
    HDROP get() const { return drop; }

private:
    HDROP drop;
};

// An item list handed out by the shell (the folder browser's choice), freed
// through the shell's allocator on scope exit.
class CItemIdList {
public:
    explicit CItemIdList(LPITEMIDLIST l) : list(l) {}
    ~CItemIdList() {
        if (!list) return;
        CComPtr<IMalloc> allocator;
        if (SUCCEEDED(late::SHGetMalloc(reinterpret_cast<IMalloc**>(allocator.out())))) allocator->Free(list);
    }
    VELMOR_NO_COPY(CItemIdList);
    LPITEMIDLIST get() const { return list; }

private:
    LPITEMIDLIST list;
};
