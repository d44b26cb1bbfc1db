# Window-free units: built into Velmor.exe and also natively for the unit
# tests under the sanitizers. Add one line per file.
set(VELMOR_CORE_SOURCES
  src/document/ByteStore.cpp
  src/shell/CommandTable.cpp
  src/shell/MenuRules.cpp
  src/shell/StatusText.cpp
  src/shell/TitleText.cpp
  src/view/RowText.cpp
  src/view/ViewMath.cpp
  src/tools/NumberParse.cpp
  src/settings/OptionTable.cpp
  src/document/RecentList.cpp
  src/document/FileRules.cpp
)
