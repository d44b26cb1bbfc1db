// Test support for driving the real frame and editor inside a test process.
//
//   class MyTest : public harness::EditorTest {};
//   TEST_F(MyTest, Something) {
//       setBytes({0x41, 0x42});
//       key('G', harness::Ctrl);                // through the accelerator table
//       auto& box = answer.next(IDOK);          // the next modal dialog or box
//       theEditor->executeCommand(cmd::kGotoOffset);
//       EXPECT_EQ(box.text, "...");
//   }
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "shell/HexWindow.h"

namespace harness {

enum Mods : unsigned { None = 0, Shift = 1, Ctrl = 2, Alt = 4 };

// A modal dialog or message box as the answerer found it.
struct Dialog {
    HWND hwnd = nullptr;
    std::string title;
    std::string text;     // the message of a message box ("" for other dialogs)
    std::string icon;     // "error", "question", "warning", "information" or ""
    bool seen = false;    // set once the dialog has appeared

    std::string get(int id) const;
    void set(int id, const std::string& value) const;
    bool checked(int id) const;
    void check(int id, bool on = true) const;
    void press(int id) const;
    bool hasControl(int id) const;
    bool enabled(int id) const;
    // List boxes: the lines' texts, the selected line (-1 for none), and
    // selecting a line as a click does (LB_SETCURSEL, then LBN_SELCHANGE).
    std::vector<std::string> items(int id) const;
    int selection(int id) const;
    void select(int id, int index) const;
};

// Answers the next modal dialogs and message boxes of this thread, in order,
// from inside their modal loops (a thread timer fires there).
class ModalAnswerer {
public:
    using Action = std::function<void(Dialog&)>;
    ModalAnswerer();
    ~ModalAnswerer();
    ModalAnswerer(const ModalAnswerer&) = delete;
    ModalAnswerer& operator=(const ModalAnswerer&) = delete;

    // Queue an action for the next dialog; the returned record is filled in
    // when the dialog appears and stays valid for the whole test.
    Dialog& next(Action action);
    // Queue "press this button" for the next dialog.
    Dialog& next(int buttonId);
    // Every dialog seen so far, in order (answered or not).
    const std::vector<std::shared_ptr<Dialog>>& seen() const { return all; }
    size_t pending() const { return queue.size(); }
    void clear();

    void tick();

private:
    struct Queued {
        std::shared_ptr<Dialog> record;
        Action action;
    };
    std::deque<Queued> queue;
    std::vector<std::shared_ptr<Dialog>> all;
    HWND busy = nullptr;
    UINT_PTR timer = 0;
};

// Fixture: the program's own start-up (options redirected to a private
// test key), frame shown; torn down after the test.
class EditorTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Dispatches every pending message the way the program's loop does.
    void pump();
    // A key press through the accelerator table and TranslateMessage.
    void key(UINT vk, unsigned mods = None) { keyTo(frame(), vk, mods); }
    // The same posted to another window of the frame (a pane's list or edit).
    void keyTo(HWND target, UINT vk, unsigned mods = None);
    // Types each character as a key press (WM_KEYDOWN, WM_CHAR, WM_KEYUP).
    void type(const std::string& text);
    // Replaces the document with these bytes (as if loaded), lays out, repaints.
    void setBytes(const std::vector<uint8_t>& bytes);
    // The document's bytes (without the end slot).
    std::vector<uint8_t> bytes() const;
    // Resizes the frame so its client area is width x height pixels.
    void setClientSize(int width, int height);
    std::string title() const;
    std::string statusText(int part) const;
    // Gives the frame the keyboard focus (WM_SETFOCUS: caret restored).
    void focus();
    // Whether the message loop would have ended (WM_QUIT seen by pump).
    bool quitPosted = false;

    HWND frame() const { return theFrame ? theFrame->hwnd : nullptr; }
    HACCEL accelerators = nullptr;
    ModalAnswerer answer;
};

// A fresh empty folder for files of this test; removed afterwards.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    std::string path(const std::string& name) const;
    std::string write(const std::string& name, const std::vector<uint8_t>& bytes) const;
    static std::vector<uint8_t> read(const std::string& path);

private:
    std::string root;
};

// Points the options at a private key and empties it (defaults in force).
void useTestOptionsKey(bool createEmpty = true);
std::vector<uint8_t> pattern(size_t size, uint8_t seed = 0);

}  // namespace harness
