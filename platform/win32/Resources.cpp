// Placeholder until the resource table lands: no resources.
#include "windows.h"

HMODULE GetModuleHandleW(LPCWSTR) { static int self; return reinterpret_cast<HMODULE>(&self); }
HRSRC FindResourceW(HMODULE, LPCWSTR, LPCWSTR) { return nullptr; }
HGLOBAL LoadResource(HMODULE, HRSRC) { return nullptr; }
LPVOID LockResource(HGLOBAL) { return nullptr; }
DWORD SizeofResource(HMODULE, HRSRC) { return 0; }
