// Resource ids shared by Velmor.rc and the code.
#pragma once

#define IDI_VELMOR            101
#define IDR_MAINMENU          102
#define IDR_ACCELERATORS      111
#define IDR_CONTEXTMENU       226
#define IDB_TOOLBAR           242

// Dialogs
#define IDD_ABOUT             9
#define IDD_DROPPED_FILES     122
#define IDD_OPEN_PARTIALLY    235
#define IDD_PROGRESS          248

// Common control ids
#define IDC_OK                1001
#define IDC_ABOUT_EMAIL       1144
#define IDC_DROPPED_LIST      1009
#define IDC_OP_OFFSET_RADIO   1130
#define IDC_OP_OFFSET         1090
#define IDC_OP_EOF_RADIO      1129
#define IDC_OP_COUNT          1074
#define IDC_OP_FILE_OFFSETS   1127
#define IDC_OP_BLOCK_OFFSETS  1128
#define IDC_PROGRESS_STATUS   1151
#define IDC_PROGRESS_PERCENT  1148
#define IDC_PROGRESS_BAR      1146
#define IDC_PROGRESS_CANCEL   1149

// ---- Tool dialogs and their controls, one section per group. Control ids
// repeat across dialogs; each dialog names its own (IDC_FIND_..., ...).

// Goto Offset, Select Block, bookmarks, Find, Replace

// Copy, Cut/Delete, Paste

// Modify Bits, Enter Decimal, floating-point value, Append Bytes, Move/Copy,
// hexdump export

// Option dialogs and the file commands' dialogs

// Shortcuts, Explorer entries

// Undo and redo

// ---- end of the tool sections

// Menu item ids (MenuItemId)
#define IDM_OPEN              103
#define IDM_EXIT              104
#define IDM_ABOUT             105
#define IDM_CLOSE             106
#define IDM_GOTO_TOP          107
#define IDM_GOTO_BOTTOM       108
#define IDM_SCROLL_DOWN       109
#define IDM_SCROLL_UP         110
#define IDM_SCROLL_PAGE_UP    123
#define IDM_SCROLL_PAGE_DOWN  124
#define IDM_CHARACTER_SET     135
#define IDM_DATA_MODE         137
#define IDM_BINARY_MODE       138
#define IDM_CONTEXT_MENU      141
#define IDM_SHORTCUTS         143
#define IDM_COLORS            146
#define IDM_HEX_CHAR          148
#define IDM_GOTO_OFFSET       150
#define IDM_FLOAT_VALUE       151
#define IDM_MODIFY_BITS       153
#define IDM_NEW               155
#define IDM_DELETE_FILE       156
#define IDM_DECIMAL_VALUE     157
#define IDM_OVR_INS           159
#define IDM_SAVE              160
#define IDM_SAVE_AS           161
#define IDM_PROPERTIES        162
#define IDM_READONLY          163
#define IDM_EXECUTE           165
#define IDM_APPEND            167
#define IDM_BOOKMARK_ADD      169
#define IDM_BOOKMARK_REMOVE   170
#define IDM_BOOKMARK_REMOVE_ALL 171
#define IDM_BOOKMARK_FIRST    173
#define IDM_BOOKMARK_LAST     182
#define IDM_SELECT_ALL        191
#define IDM_SELECT_BLOCK      192
#define IDM_SAVE_SELECTION    194
#define IDM_INSERT_FILE       195
#define IDM_EXPORT_HEXDUMP    196
#define IDM_FIND              198
#define IDM_FIND_NEXT         200
#define IDM_FIND_PREVIOUS     201
#define IDM_CUT               203
#define IDM_DELETE            204
#define IDM_COPY              206
#define IDM_PASTE             208
#define IDM_MAKE_BACKUPS      211
#define IDM_REPLACE           213
#define IDM_HELP              214
#define IDM_RECENT_FIRST      216
#define IDM_RECENT_LAST       225
#define IDM_OPEN_PARTIALLY    234
#define IDM_VIEW_SETTINGS     238
#define IDM_MOVE_COPY         240
#define IDM_TOOLBAR           245
#define IDM_STATUSBAR         246
