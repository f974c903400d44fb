#pragma once
// Keeps every shared library loaded now in memory until the process ends.
//
// Graphics drivers that SDL loads and unloads at run time allocate memory
// they never free; once unloaded, the leak checker can no longer name them
// and its suppressions (tests/lsan.supp) cannot match. Call this after the
// window or context that loads them exists.
namespace KELTest {
void KeepLoadedLibraries();
}  // namespace KELTest
