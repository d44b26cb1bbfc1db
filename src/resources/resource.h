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
#define IDD_GOTO_OFFSET       149
#define IDD_BOOKMARK_ADD      172
#define IDD_BOOKMARK_REMOVE   186
#define IDD_SELECT_BLOCK      193
#define IDD_FIND              199
#define IDD_REPLACE           212
#define IDC_GOTO_OFFSET       1048
#define IDC_GOTO_ADD          1049
#define IDC_GOTO_SUB          1050
#define IDC_GOTO_ABSOLUTE     1051
#define IDC_SB_START          1090
#define IDC_SB_END            1091
#define IDC_BM_OFFSET         1048
#define IDC_BM_NAME           1077
#define IDC_BM_LIST           1078
#define IDC_FIND_TEXT         1096
#define IDC_FIND_UP           1097
#define IDC_FIND_DOWN         1098
#define IDC_FIND_MATCHCASE    1100
#define IDC_FIND_UNICODE      1104
#define IDC_REPL_FIND         1096
#define IDC_REPL_WITH         1097
#define IDC_REPL_UP           1098
#define IDC_REPL_DOWN         1099
#define IDC_REPL_MATCHCASE    1100
#define IDC_REPL_SYNTAX       1124

// Copy, Cut/Delete, Paste
#define IDD_CUT_DELETE          202
#define IDD_COPY                205
#define IDD_PASTE               209
#define IDC_COPY_START          1090
#define IDC_COPY_END            1091
#define IDC_COPY_END_RADIO      1102
#define IDC_COPY_COUNT_RADIO    1103
#define IDC_COPY_COUNT          1074
#define IDC_CUT_TO_CLIPBOARD    1104
#define IDC_PASTE_VIEWER        209
#define IDC_PASTE_FORMATS       1116
#define IDC_PASTE_INSERT        1114
#define IDC_PASTE_OVERWRITE     1115
#define IDC_PASTE_TIMES         1016
#define IDC_PASTE_AS_TEXT       1119
#define IDC_PASTE_REFRESH       1118

// Modify Bits, Enter Decimal, floating-point value, Append Bytes, Move/Copy,
// hexdump export
#define IDD_MODIFY_BITS       152
#define IDC_MB_BIT1           1055  // "&Bit 1" (0x80) .. "&Bit 8" (0x01): 1055 .. 1062
#define IDC_MB_BIT8           1062
#define IDC_MB_VALUE          1067
#define IDC_MB_OFFSET         1068
#define IDD_ENTER_DECIMAL     158
#define IDC_ED_TIMES          1016
#define IDC_ED_VALUE          1017
#define IDC_ED_OFFSET         1048
#define IDC_ED_BYTE           1071
#define IDC_ED_WORD           1072
#define IDC_ED_DWORD          1073
#define IDD_APPEND_BYTES      166
#define IDC_AB_COUNT          1074
#define IDC_AB_VALUE          1075
#define IDD_MOVE_COPY         241
#define IDC_MC_OFFSET         1048
#define IDC_MC_COUNT          1074
#define IDC_MC_DISTANCE       1075
#define IDC_MC_COPY           1141
#define IDC_MC_MOVE           1142
#define IDC_MC_ADD            1049
#define IDC_MC_SUB            1050
#define IDC_MC_ABSOLUTE       1051
#define IDD_EXPORT_HEXDUMP    197
#define IDC_EH_START          1090
#define IDC_EH_END            1091
#define IDC_EH_HEXLINE        1092
#define IDC_EH_DEFAULT        1093
#define IDC_EH_CLIPBOARD      1094
#define IDC_EH_FILE           1095

// Option dialogs and the file commands' dialogs
#define IDD_CHARACTER_SET     136
#define IDD_BINARY_MODE       139
#define IDD_DATA_MODE         140
#define IDD_COLORS            160
#define IDD_VIEW_SETTINGS     237
#define IDC_CS_ANSI           1011
#define IDC_CS_OEM            1012
#define IDC_CS_POINTS         1015
#define IDC_BM_LITTLE         1016
#define IDC_BM_BIG            1017
#define IDC_DM_SIGNED         1018
#define IDC_DM_UNSIGNED       1019
#define IDC_COL_SEPARATOR     1038
#define IDC_COL_SEPARATOR_PICK 1039
#define IDC_COL_BACKGROUND    1040
#define IDC_COL_BACKGROUND_PICK 1041
#define IDC_COL_FONT          1042
#define IDC_COL_FONT_PICK     1043
#define IDC_COL_DEFAULTS      1044
#define IDC_COL_OS_SCHEME     1045
#define IDC_COL_BOOKMARK      1046
#define IDC_COL_BOOKMARK_PICK 1047
#define IDC_COL_SELECTION     1048
#define IDC_COL_SELECTION_PICK 1049
#define IDC_COL_SELTEXT       1050
#define IDC_COL_SELTEXT_PICK  1051
#define IDC_VS_AUTO           1135
#define IDC_VS_BPL            1136
#define IDC_VS_ONE_PAGE       1137
#define IDC_VS_LINES_RADIO    1138
#define IDC_VS_LINES          1139
#define IDC_VS_BPL_LABEL      1140

// Shortcuts, Explorer entries
#define IDD_SHORTCUTS         144
#define IDC_SC_DESKTOP        1024
#define IDC_SC_STARTMENU      1026
#define IDC_SC_PROGRAMS       1027
#define IDC_SC_SENDTO         1028
#define IDC_SC_WINDOWS        1029
#define IDC_SC_LIST           1030
#define IDC_SC_ADD            1031
#define IDC_SC_REMOVE         1032
#define IDD_CONTEXT_ENTRIES   171
#define IDC_CE_UNKNOWN        1022
#define IDC_CE_ALL            1023

// Undo and redo
#define ID_CMD_UNDO                40147
#define ID_CMD_REDO                40148
#define ID_CMD_REDO_SHIFT_Z        40149
#define IDM_UNDO              183
#define IDM_REDO              184

// ---- Data inspector, Checksums, Copy As: ids 3100-3299 (menu items, dialogs,
// controls) and commands 43100-43199
#define IDM_DATA_INSPECTOR     3100
#define IDM_CHECKSUMS          3101
#define IDM_COPY_AS            3102
#define IDM_INSPECTOR_COPY_ALL 3103  // the pane's context menu
#define IDD_CHECKSUMS          3110
#define IDD_COPY_AS            3111
#define IDC_CK_RANGE           3120
#define IDC_CK_CRC32           3121  // the five digests, in the dialog's order: 3121 .. 3125
#define IDC_CK_MD5             3122
#define IDC_CK_SHA1            3123
#define IDC_CK_SHA256          3124
#define IDC_CK_SHA512          3125
#define IDC_CK_COPY_CRC32      3131  // their Copy buttons: 3131 .. 3135
#define IDC_CK_COPY_SHA512     3135
#define IDC_CK_COPY_ALL        3140
#define IDC_CA_CARRAY          3150  // the five formats, in copyas::Format's order: 3150 .. 3154
#define IDC_CA_HEX             3151
#define IDC_CA_HEX_SPACED      3152
#define IDC_CA_BASE64          3153
#define IDC_CA_PYTHON          3154
#define IDC_INSPECTOR_PANE     3160
#define IDC_INSPECTOR_LIST     3161
#define IDC_INSPECTOR_INTEL    3162
#define IDC_INSPECTOR_MOTOROLA 3163
#define IDC_INSPECTOR_EDIT     3164
#define ID_CMD_DATA_INSPECTOR  43100
#define ID_CMD_CHECKSUMS       43101
#define ID_CMD_COPY_AS         43102
#define ID_CMD_SWITCH_PANE     43103
#define ID_CMD_TOOLS_BLOCK_LAST 43199
// Reload: menu item 3500-3549, command 40500-40549
#define IDM_RELOAD            3500
#define ID_CMD_RELOAD              40500
// Find All and Compare (3300-3499; commands 43300-43499)
#define IDD_FIND_ALL              3300
#define IDC_FA_TEXT               3301
#define IDC_FA_MATCHCASE          3302
#define IDC_FA_UNICODE            3303
#define IDC_FA_LIST               3310
#define IDC_FA_CAPTION            3311
#define IDM_FA_COPY_LIST          3320
#define IDM_FA_CLOSE              3321
#define IDM_FIND_ALL              3330
#define IDM_COMPARE               3331
#define IDM_CLOSE_COMPARE         3332
#define IDM_NEXT_DIFFERENCE       3333
#define IDM_PREVIOUS_DIFFERENCE   3334
#define IDM_UIB_FIRST             3300
#define IDM_UIB_LAST              3499
#define ID_CMD_FIND_ALL            43300
#define ID_CMD_COMPARE             43301
#define ID_CMD_CLOSE_COMPARE       43302
#define ID_CMD_NEXT_DIFFERENCE     43303
#define ID_CMD_PREVIOUS_DIFFERENCE 43304
#define ID_CMD_UIB_LAST            43499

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
#define IDM_OPEN_PARTIALLY    234
#define IDM_VIEW_SETTINGS     238
#define IDM_MOVE_COPY         240
#define IDM_TOOLBAR           245
#define IDM_STATUSBAR         246

// The placeholders of the rebuilt Bookmarks and Recent Files entries
#define IDM_BOOKMARK_1         173
#define IDM_BOOKMARK_2         174
#define IDM_BOOKMARK_3         175
#define IDM_BOOKMARK_4         176
#define IDM_BOOKMARK_5         177
#define IDM_BOOKMARK_6         178
#define IDM_BOOKMARK_7         179
#define IDM_BOOKMARK_8         180
#define IDM_BOOKMARK_9         181
#define IDM_BOOKMARK_10        182
#define IDM_BOOKMARK_FIRST    IDM_BOOKMARK_1
#define IDM_BOOKMARK_LAST     IDM_BOOKMARK_10
#define IDM_RECENT_1           216
#define IDM_RECENT_2           217
#define IDM_RECENT_3           218
#define IDM_RECENT_4           219
#define IDM_RECENT_5           220
#define IDM_RECENT_6           221
#define IDM_RECENT_7           222
#define IDM_RECENT_8           223
#define IDM_RECENT_9           224
#define IDM_RECENT_10          225
#define IDM_RECENT_FIRST      IDM_RECENT_1
#define IDM_RECENT_LAST       IDM_RECENT_10

// Command ids (CommandId): what the accelerators send and what a menu item
// translates to (shell/CommandTable.h names them for the code).
#define ID_CMD_SCROLL_UP           40001
#define ID_CMD_SCROLL_DOWN         40002
#define ID_CMD_GOTO_TOP            40004
#define ID_CMD_GOTO_BOTTOM         40005
#define ID_CMD_RIGHT               40007
#define ID_CMD_LEFT                40008
#define ID_CMD_UP                  40009
#define ID_CMD_DOWN                40010
#define ID_CMD_OPEN                40012
#define ID_CMD_CLOSE               40014
#define ID_CMD_SCROLL_PAGE_DOWN    40016
#define ID_CMD_SCROLL_PAGE_UP      40017
#define ID_CMD_PAGE_DOWN           40019
#define ID_CMD_PAGE_UP             40020
#define ID_CMD_MODIFY_BITS         40024
#define ID_CMD_COLORS              40032
#define ID_CMD_SAVE_AS             40033
#define ID_CMD_DATA_MODE           40034
#define ID_CMD_BINARY_MODE         40035
#define ID_CMD_CHARACTER_SET       40036
#define ID_CMD_CONTEXT_MENU_DLG    40037
#define ID_CMD_END                 40039
#define ID_CMD_HOME                40040
#define ID_CMD_TAB_SWITCH          40042
#define ID_CMD_GOTO_OFFSET         40044
#define ID_CMD_NEW                 40048
#define ID_CMD_DECIMAL_VALUE       40052
#define ID_CMD_INSERT_MODE         40054
#define ID_CMD_SAVE                40056
#define ID_CMD_SHORTCUTS           40059
#define ID_CMD_PROPERTIES          40061
#define ID_CMD_READONLY            40063
#define ID_CMD_DELETE_FILE         40067
#define ID_CMD_EXECUTE             40068
#define ID_CMD_NOTHING             40077
#define ID_CMD_BOOKMARK_ADD        40081
#define ID_CMD_BOOKMARK_REMOVE     40082
#define ID_CMD_BOOKMARK_REMOVE_ALL 40083
#define ID_CMD_FLOAT_VALUE         40085
#define ID_CMD_SELECT_BLOCK        40091
#define ID_CMD_SELECT_ALL          40093
#define ID_CMD_SEL_LEFT            40095
#define ID_CMD_SEL_RIGHT           40096
#define ID_CMD_SEL_UP              40097
#define ID_CMD_SEL_DOWN            40098
#define ID_CMD_SAVE_SELECTION      40100
#define ID_CMD_SEL_END             40102
#define ID_CMD_SEL_HOME            40103
#define ID_CMD_SEL_PAGE_UP         40105
#define ID_CMD_SEL_PAGE_DOWN       40106
#define ID_CMD_SEL_TOP             40108
#define ID_CMD_SEL_BOTTOM          40109
#define ID_CMD_INSERT_FILE         40111
#define ID_CMD_REPLACE             40113
#define ID_CMD_FIND                40115
#define ID_CMD_FIND_PREVIOUS       40117
#define ID_CMD_FIND_NEXT           40118
#define ID_CMD_DELETE              40120
#define ID_CMD_CUT                 40121
#define ID_CMD_COPY                40123
#define ID_CMD_PASTE               40125
#define ID_CMD_MAKE_BACKUPS        40127
#define ID_CMD_HELP                40133
#define ID_CMD_BACKSPACE           40135
#define ID_CMD_MOVE_COPY           40138
#define ID_CMD_EXPORT_HEXDUMP      40140
#define ID_CMD_OPEN_PARTIALLY      40142
#define ID_CMD_VIEW_SETTINGS       40144
#define ID_CMD_APPEND_BYTES        40146
#define ID_CMD_FIRST               ID_CMD_SCROLL_UP
#define ID_CMD_LAST                ID_CMD_UIB_LAST
