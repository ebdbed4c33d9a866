/* The Win32 subset that the programs call, for the Linux build.
 * Every name here means what it means on Windows; nothing is added that Windows lacks.
 * x86-64 Linux has a single calling convention, so the convention keywords are empty. */
#ifndef W32LAYER_WINDOWS_H
#define W32LAYER_WINDOWS_H

#include <stdint.h>
#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

#define WINAPI
#define CALLBACK
#define APIENTRY
#define WINAPIV
#ifndef __cdecl
#define __cdecl
#endif

#ifndef TRUE
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif

/* A BOOL is a plain int, so a nonzero value other than 1 also counts as true. Test it against 0,
   not for equality with TRUE. */
typedef int BOOL;
typedef unsigned char BYTE;
typedef unsigned short WORD;
/* The 32-bit types are spelled with fixed widths because long has 64 bits on x86-64 Linux; with
   long, structure layouts and wrap-around would differ from Windows. */
typedef uint32_t DWORD;
typedef int32_t LONG;
typedef unsigned int UINT;
typedef char CHAR;
typedef CHAR *LPSTR;
typedef const CHAR *LPCSTR;
typedef void *LPVOID;
/* The _PTR types and the message parameters are as wide as a pointer, so an address passed through
   WPARAM, LPARAM or LRESULT keeps its upper 32 bits. */
typedef intptr_t INT_PTR;
typedef intptr_t LONG_PTR;
typedef uintptr_t UINT_PTR;
typedef uintptr_t WPARAM;
typedef intptr_t LPARAM;
typedef intptr_t LRESULT;

typedef void *HANDLE;
/* Handles point to distinct incomplete structs, so the compiler rejects an HDC where an HWND is
   wanted. HANDLE and HGDIOBJ are void pointers and accept the others without a cast. */
typedef struct HWND__ *HWND;
typedef struct HINSTANCE__ *HINSTANCE;
typedef struct HICON__ *HICON;
typedef struct HMENU__ *HMENU;
typedef HICON HCURSOR;
typedef struct HBRUSH__ *HBRUSH;
typedef struct HDC__ *HDC;
typedef void *HGDIOBJ;
typedef WORD ATOM;
/* Red is in the low byte, so RGB(255, 0, 0) is 0x000000FF. This is the reverse of the 0xAARRGGBB
   order that icon pixels use. */
typedef DWORD COLORREF;

typedef struct tagPOINT {
    LONG x;
    LONG y;
} POINT;

/* The right and bottom edges lie just outside the rectangle, so the width is right - left with no
   1 added. */
typedef struct tagRECT {
    LONG left;
    LONG top;
    LONG right;
    LONG bottom;
} RECT;

typedef struct tagSIZE {
    LONG cx;
    LONG cy;
} SIZE;

/* GetMessageA fills this in, and the same structure then goes to TranslateMessage and
   DispatchMessageA. The first four members become the window procedure's arguments. */
typedef struct tagMSG {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    DWORD time;
    POINT pt;
} MSG, *LPMSG;

typedef struct _SECURITY_ATTRIBUTES {
    DWORD nLength;
    LPVOID lpSecurityDescriptor;
    BOOL bInheritHandle;
} SECURITY_ATTRIBUTES, *LPSECURITY_ATTRIBUTES;

/* A dialog procedure mostly answers whether it handled the message, whereas a window procedure
   returns the message's result itself and passes what it does not handle to DefWindowProcA. */
typedef INT_PTR(CALLBACK *DLGPROC)(HWND, UINT, WPARAM, LPARAM);
typedef LRESULT(CALLBACK *WNDPROC)(HWND, UINT, WPARAM, LPARAM);

typedef struct tagWNDCLASSA {
    UINT style;
    WNDPROC lpfnWndProc;
    int cbClsExtra;
    int cbWndExtra;
    HINSTANCE hInstance;
    HICON hIcon;
    HCURSOR hCursor;
    HBRUSH hbrBackground;
    LPCSTR lpszMenuName;
    LPCSTR lpszClassName;
} WNDCLASSA;

/* WM_NCCREATE and WM_CREATE carry a pointer to this in lParam, and lpCreateParams holds the last
   argument of CreateWindowExA. The sizes and positions stand in the reverse of that call's order:
   cy, cx, y, x. */
typedef struct tagCREATESTRUCTA {
    LPVOID lpCreateParams;
    HINSTANCE hInstance;
    HMENU hMenu;
    HWND hwndParent;
    int cy;
    int cx;
    int y;
    int x;
    LONG style;
    LPCSTR lpszName;
    LPCSTR lpszClass;
    DWORD dwExStyle;
} CREATESTRUCTA;

/* BeginPaint fills this in and EndPaint needs the same structure back, so keep it unchanged
   between the two calls. */
typedef struct tagPAINTSTRUCT {
    HDC hdc;
    BOOL fErase;
    RECT rcPaint;
    BOOL fRestore;
    BOOL fIncUpdate;
    BYTE rgbReserved[32];
} PAINTSTRUCT, *LPPAINTSTRUCT;

/* The cast through UINT_PTR lets these two macros take pointers as well as integers. For
   0x12345678 LOWORD gives 0x5678 and HIWORD gives 0x1234; bits above the low 32 are dropped. */
#define LOWORD(l) ((WORD)(((UINT_PTR)(l)) & 0xffff))
#define HIWORD(l) ((WORD)((((UINT_PTR)(l)) >> 16) & 0xffff))
/* Both halves are cut to 16 bits before they are joined, so a negative low half cannot spill into
   the high one: MAKELONG(-1, 2) is 0x0002FFFF. */
#define MAKELONG(a, b) ((LONG)((DWORD)LOWORD(a) | ((DWORD)LOWORD(b) << 16)))
/* The step through DWORD stops sign extension. MAKELONG(0, 0x8000) is a negative LONG, and
   widening it directly would set the upper 32 bits of the parameter. */
#define MAKEWPARAM(l, h) ((WPARAM)(DWORD)MAKELONG(l, h))
#define MAKELPARAM(l, h) ((LPARAM)(DWORD)MAKELONG(l, h))
/* The result is a number from 0 to 65535 in the shape of a pointer. It must be tested with
   IS_INTRESOURCE before being read as a string. */
#define MAKEINTRESOURCEA(i) ((LPSTR)((UINT_PTR)((WORD)(i))))
#define IS_INTRESOURCE(r) ((((UINT_PTR)(r)) >> 16) == 0)

/* Window messages */
#define WM_CREATE 0x0001
#define WM_DESTROY 0x0002
#define WM_MOVE 0x0003
#define WM_SIZE 0x0005
#define WM_PAINT 0x000F
#define WM_CLOSE 0x0010
#define WM_QUIT 0x0012
#define WM_ERASEBKGND 0x0014
#define WM_SETICON 0x0080
#define WM_NCCREATE 0x0081
#define WM_KEYDOWN 0x0100
#define WM_KEYUP 0x0101
#define WM_CHAR 0x0102
/* The SYS variants arrive for keys pressed while Alt is held, so a handler for WM_KEYDOWN alone
   misses them. */
#define WM_SYSKEYDOWN 0x0104
#define WM_SYSKEYUP 0x0105
#define WM_SYSCHAR 0x0106
/* The lParam is the dwInitParam given to DialogBoxParamA. */
#define WM_INITDIALOG 0x0110
/* LOWORD(wParam) is the control's or command's id, and HIWORD(wParam) the notification code, such
   as BN_CLICKED or EN_CHANGE. */
#define WM_COMMAND 0x0111
#define WM_SYSCOMMAND 0x0112
#define WM_LBUTTONDOWN 0x0201
#define WM_LBUTTONUP 0x0202
/* Double-click messages go to windows whose class has CS_DBLCLKS; without that style the second
   press comes as another WM_LBUTTONDOWN. */
#define WM_LBUTTONDBLCLK 0x0203
#define WM_RBUTTONDOWN 0x0204
#define WM_RBUTTONUP 0x0205
#define WM_RBUTTONDBLCLK 0x0206
/* Messages private to a window class are numbered from here, clear of the system's own. */
#define WM_USER 0x0400

/* This comes in the wParam of WM_SYSCOMMAND, whose low four bits the system uses itself, so mask
   with 0xFFF0 before comparing. */
#define SC_CLOSE 0xF060

/* WM_SIZE kinds */
#define SIZE_RESTORED 0

/* Mouse message key states */
#define MK_LBUTTON 0x0001
#define MK_RBUTTON 0x0002
#define MK_SHIFT 0x0004
#define MK_CONTROL 0x0008

/* WM_SETICON's wParam */
#define ICON_SMALL 0
#define ICON_BIG 1

/* GetWindowLongA's index */
#define GWL_HINSTANCE (-6)

/* The system's icons */
#define IDI_APPLICATION MAKEINTRESOURCEA(32512)

/* Dialog box command IDs */
#define IDOK 1
#define IDCANCEL 2

/* Button notification */
#define BN_CLICKED 0

/* Edit notification */
#define EN_CHANGE 0x0300

/* Virtual keys */
#define VK_BACK 0x08
#define VK_TAB 0x09
#define VK_RETURN 0x0D
#define VK_SHIFT 0x10
#define VK_MENU 0x12
#define VK_ESCAPE 0x1B
#define VK_SPACE 0x20

/* Window styles */
#define WS_OVERLAPPED 0x00000000L
#define WS_POPUP 0x80000000L
#define WS_CHILD 0x40000000L
#define WS_MINIMIZE 0x20000000L
#define WS_VISIBLE 0x10000000L
#define WS_DISABLED 0x08000000L
/* This is WS_BORDER and WS_DLGFRAME together (0x00800000 | 0x00400000), so a test for a caption
   must compare both bits, not just look for a nonzero result. */
#define WS_CAPTION 0x00C00000L
#define WS_BORDER 0x00800000L
#define WS_DLGFRAME 0x00400000L
#define WS_SYSMENU 0x00080000L
/* WS_GROUP and WS_TABSTOP share their bits with WS_MINIMIZEBOX and WS_MAXIMIZEBOX. Which meaning
   holds depends on whether the window is a control or has a caption. */
#define WS_GROUP 0x00020000L
#define WS_TABSTOP 0x00010000L
#define WS_THICKFRAME 0x00040000L
#define WS_MINIMIZEBOX 0x00020000L
#define WS_MAXIMIZEBOX 0x00010000L
#define WS_OVERLAPPEDWINDOW \
    (WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX)

/* Window creation and showing */
#define CW_USEDEFAULT ((int)0x80000000)
#define SW_HIDE 0
#define SW_SHOWNORMAL 1
#define SW_SHOWMINIMIZED 2
#define SW_SHOWMAXIMIZED 3
#define SW_SHOWNOACTIVATE 4
#define SW_SHOW 5
#define SW_MINIMIZE 6
#define SW_SHOWMINNOACTIVE 7
#define SW_SHOWNA 8
#define SW_RESTORE 9
#define SW_SHOWDEFAULT 10

/* Class styles */
#define CS_VREDRAW 0x0001
#define CS_HREDRAW 0x0002
#define CS_DBLCLKS 0x0008

/* Dialog styles */
#define DS_SETFONT 0x40L
#define DS_MODALFRAME 0x80L

/* Control styles */
#define BS_PUSHBUTTON 0x00000000L
#define BS_DEFPUSHBUTTON 0x00000001L
#define BS_GROUPBOX 0x00000007L
/* The button kind is a number in the low four bits, not a set of flags. BS_GROUPBOX (7) contains
   the bit of BS_DEFPUSHBUTTON (1), so mask first and then compare for equality. */
#define BS_TYPEMASK 0x0000000FL
#define ES_LEFT 0x0000L
#define ES_CENTER 0x0001L
#define ES_AUTOHSCROLL 0x0080L
#define ES_NUMBER 0x2000L
#define SS_LEFT 0x00000000L
#define SS_CENTER 0x00000001L
#define SS_NOPREFIX 0x00000080L
#define SS_CENTERIMAGE 0x00000200L

/* Drawing text */
#define DT_TOP 0x00000000
/* DT_LEFT and DT_TOP are 0, the defaults when no other alignment is given, so they cannot be
   detected with a bit test. */
#define DT_LEFT 0x00000000
#define DT_CENTER 0x00000001
#define DT_RIGHT 0x00000002
/* Vertical centring, like DT_BOTTOM, takes effect only together with DT_SINGLELINE. */
#define DT_VCENTER 0x00000004
#define DT_BOTTOM 0x00000008
#define DT_SINGLELINE 0x00000020
#define DT_NOPREFIX 0x00000800

/* Stock objects */
#define WHITE_BRUSH 0
#define LTGRAY_BRUSH 1
#define GRAY_BRUSH 2
#define DKGRAY_BRUSH 3
#define BLACK_BRUSH 4
#define NULL_BRUSH 5

/* Stock cursors */
#define IDC_ARROW MAKEINTRESOURCEA(32512)

/* Colours */
#define RGB(r, g, b) ((COLORREF)(((BYTE)(r)) | ((WORD)((BYTE)(g)) << 8) | (((DWORD)(BYTE)(b)) << 16)))

/* Message boxes */
#define MB_OK 0x00000000L

/* Files and devices */
#define INVALID_HANDLE_VALUE ((HANDLE)(LONG_PTR)-1)
#define CREATE_NEW 1
#define FILE_FLAG_DELETE_ON_CLOSE 0x04000000

/* Last-error codes */
#define ERROR_FILE_NOT_FOUND 2L
#define ERROR_INVALID_HANDLE 6L
#define ERROR_GEN_FAILURE 31L
#define ERROR_INVALID_PARAMETER 87L
#define ERROR_INVALID_WINDOW_HANDLE 1400L
#define ERROR_CANNOT_FIND_WND_CLASS 1407L
#define ERROR_CLASS_ALREADY_EXISTS 1410L
#define ERROR_INVALID_INDEX 1413L
#define ERROR_CONTROL_ID_NOT_FOUND 1421L
#define ERROR_RESOURCE_DATA_NOT_FOUND 1812L
#define ERROR_RESOURCE_NAME_NOT_FOUND 1814L

/* The program's entry point, called by the layer as Windows calls it. */
int WINAPI WinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR lpCmdLine, int nShowCmd);

/* Dialogs and windows */
INT_PTR WINAPI DialogBoxParamA(HINSTANCE hInstance, LPCSTR lpTemplateName, HWND hWndParent,
                               DLGPROC lpDialogFunc, LPARAM dwInitParam);
/* The nResult given here becomes the return value of DialogBoxParamA. */
BOOL WINAPI EndDialog(HWND hDlg, INT_PTR nResult);
/* cchMax counts the terminating NUL, so a buffer of 16 receives at most 15 characters. */
UINT WINAPI GetDlgItemTextA(HWND hDlg, int nIDDlgItem, LPSTR lpString, int cchMax);
BOOL WINAPI SetDlgItemTextA(HWND hDlg, int nIDDlgItem, LPCSTR lpString);
HWND WINAPI GetDlgItem(HWND hDlg, int nIDDlgItem);
int WINAPI MessageBoxA(HWND hWnd, LPCSTR lpText, LPCSTR lpCaption, UINT uType);
BOOL WINAPI DestroyWindow(HWND hWnd);
BOOL WINAPI IsWindow(HWND hWnd);
BOOL WINAPI IsWindowEnabled(HWND hWnd);
BOOL WINAPI EnableWindow(HWND hWnd, BOOL bEnable);
int WINAPI GetWindowTextA(HWND hWnd, LPSTR lpString, int nMaxCount);
BOOL WINAPI SetWindowTextA(HWND hWnd, LPCSTR lpString);
LONG WINAPI GetWindowLongA(HWND hWnd, int nIndex);

/* Resources */
HICON WINAPI LoadIconA(HINSTANCE hInstance, LPCSTR lpIconName);

/* Window classes and top-level windows */
ATOM WINAPI RegisterClassA(const WNDCLASSA *lpWndClass);
HWND WINAPI CreateWindowExA(DWORD dwExStyle, LPCSTR lpClassName, LPCSTR lpWindowName, DWORD dwStyle, int X,
                            int Y, int nWidth, int nHeight, HWND hWndParent, HMENU hMenu,
                            HINSTANCE hInstance, LPVOID lpParam);
BOOL WINAPI ShowWindow(HWND hWnd, int nCmdShow);
LRESULT WINAPI DefWindowProcA(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam);
HCURSOR WINAPI LoadCursorA(HINSTANCE hInstance, LPCSTR lpCursorName);

/* Painting */
BOOL WINAPI UpdateWindow(HWND hWnd);
HDC WINAPI BeginPaint(HWND hWnd, LPPAINTSTRUCT lpPaint);
BOOL WINAPI EndPaint(HWND hWnd, const PAINTSTRUCT *lpPaint);
BOOL WINAPI GetClientRect(HWND hWnd, RECT *lpRect);
int WINAPI DrawTextA(HDC hdc, LPCSTR lpchText, int cchText, RECT *lprc, UINT format);
HGDIOBJ WINAPI GetStockObject(int i);

/* Messages */
BOOL WINAPI PostMessageA(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam);
/* SendMessageA returns once the message has been handled, with its result; PostMessageA only
   queues the message and returns at once. */
LRESULT WINAPI SendMessageA(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam);
void WINAPI PostQuitMessage(int nExitCode);
/* This gives 0 for WM_QUIT, which PostQuitMessage causes, and -1 on an error, so a loop should
   continue while the result is greater than 0. */
BOOL WINAPI GetMessageA(LPMSG lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax);
BOOL WINAPI TranslateMessage(const MSG *lpMsg);
LRESULT WINAPI DispatchMessageA(const MSG *lpMsg);

/* Strings */
int WINAPIV wsprintfA(LPSTR lpOut, LPCSTR lpFmt, ...);
/* lpString1 must have room for both texts and the NUL, since no size is passed. */
LPSTR WINAPI lstrcatA(LPSTR lpString1, LPCSTR lpString2);

/* Kernel */
HANDLE WINAPI CreateFileA(LPCSTR lpFileName, DWORD dwDesiredAccess, DWORD dwShareMode,
                          LPSECURITY_ATTRIBUTES lpSecurityAttributes, DWORD dwCreationDisposition,
                          DWORD dwFlagsAndAttributes, HANDLE hTemplateFile);
BOOL WINAPI CloseHandle(HANDLE hObject);
void WINAPI Sleep(DWORD dwMilliseconds);
/* Read this straight after the call that failed, as later calls may replace the value. */
DWORD WINAPI GetLastError(void);
void WINAPI SetLastError(DWORD dwErrCode);

#ifdef __cplusplus
}
#endif

#endif
