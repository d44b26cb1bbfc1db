/*
 * Stores this executable's module handle in theInstance before any test runs.
 */
#include <windows.h>

#include <gtest/gtest.h>

#include "shell/HexWindow.h"

int main(int argc, char** argv) {
    theInstance = GetModuleHandleA(nullptr);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
