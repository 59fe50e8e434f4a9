#pragma once
// Opening documents and links through the shell. Documents and http, https and mailto links
// go to the desktop's opener (xdg-open) as one argument; nothing is ever run through a shell,
// and links of any other scheme are refused.
#include "platform/win32/windef.h"
#include "platform/win32/wintypes.h"

struct HKEY__;
typedef HKEY__* HKEY;

#define SEE_MASK_NOCLOSEPROCESS 0x00000040u
#define SEE_MASK_FLAG_NO_UI 0x00000400u
#define SW_SHOWNORMAL 1
#define SE_ERR_FNF 2
#define SE_ERR_NOASSOC 31

struct SHELLEXECUTEINFOW
{
    DWORD cbSize;
    ULONG fMask;
    HWND hwnd;
    LPCWSTR lpVerb;
    LPCWSTR lpFile;
    LPCWSTR lpParameters;
    LPCWSTR lpDirectory;
    int nShow;
    HINSTANCE hInstApp;
    void* lpIDList;
    LPCWSTR lpClass;
    HKEY hkeyClass;
    DWORD dwHotKey;
    HANDLE hIcon;
    HANDLE hProcess;
};
typedef SHELLEXECUTEINFOW* LPSHELLEXECUTEINFOW;

// Only the verb "open" (or none). Parameters do not reach a document's opener. With
// SEE_MASK_NOCLOSEPROCESS, hProcess is the opener's process (GetExitCodeProcess).
BOOL WINAPI ShellExecuteExW(LPSHELLEXECUTEINFOW info);

// Dropped files. A window that accepts files (it or an ancestor) gets WM_DROPFILES with an
// HDROP in wParam when files are dropped on it (presenting.h feeds the drop); the receiver
// reads the names and frees the handle with DragFinish.
struct HDROP__;
typedef HDROP__* HDROP;
void WINAPI DragAcceptFiles(HWND window, BOOL accept);
// index 0xFFFFFFFF: the number of files. A null buffer: the name's length. Else copies at most
// count - 1 characters and a terminator and answers the characters copied; 0 for a bad index.
UINT WINAPI DragQueryFileW(HDROP drop, UINT index, LPWSTR buffer, UINT count);
void WINAPI DragFinish(HDROP drop);

// File icons. This system has no shell icons: the call answers 0 with a null hIcon (tests
// supply icons through the hook in testing.h). A returned icon belongs to the caller, who
// frees it with DestroyIcon.
#define SHGFI_LARGEICON 0x000000000u
#define SHGFI_SMALLICON 0x000000001u
#define SHGFI_ICON 0x000000100u

struct SHFILEINFOW
{
    HICON hIcon;
    int iIcon;
    DWORD dwAttributes;
    WCHAR szDisplayName[260];
    WCHAR szTypeName[80];
};

DWORD_PTR WINAPI SHGetFileInfoW(LPCWSTR path, DWORD fileAttributes, SHFILEINFOW* info, UINT infoSize, UINT flags);
