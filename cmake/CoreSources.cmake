# Window-free units: built into Velmor.exe and also natively for the unit
# tests under the sanitizers. The list is derived from src/, not kept by hand:
# a source file is window-free when neither it nor any header it reaches
# through quoted includes within src/ includes a Windows header. A new
# window-free file therefore joins the native build by itself, and a file that
# starts to include a Windows header (directly or through a header) leaves it.
#
# The test lists Windows headers rather than allowed ones on purpose: a header
# missing from the list makes a windowed file look window-free, and that fails
# loudly in the native build; the other way round would silently drop a file.
set(VELMOR_WINDOWS_HEADER_REGEX
  "^(windows|windowsx|commctrl|commdlg|shellapi|shlobj|shlwapi|shobjidl|shlguid|objbase|objidl|ole2|oleauto|olectl|ocidl|oaidl|unknwn|combaseapi|htmlhelp|richedit|mmsystem|uxtheme|dwmapi|psapi|tlhelp32|tchar|intshcut|exdisp|wincrypt|bcrypt|winreg|winuser|wingdi|winbase|winnt|winerror|winioctl|winsock2|ws2tcpip|rpc|rpcndr)\\.h$")

# Sets <out> to TRUE when <file> (absolute) or a file it reaches through quoted
# includes resolved within src/ includes a Windows header. Results are cached
# per file in the global property VELMOR_WINDOWED_<path>.
function(velmor_reaches_windows file out)
  string(MAKE_C_IDENTIFIER "${file}" key)
  get_property(known GLOBAL PROPERTY VELMOR_WINDOWED_${key} SET)
  if(known)
    get_property(result GLOBAL PROPERTY VELMOR_WINDOWED_${key})
    set(${out} ${result} PARENT_SCOPE)
    return()
  endif()
  # Mark as visited first so that include cycles end.
  set_property(GLOBAL PROPERTY VELMOR_WINDOWED_${key} FALSE)
  set(result FALSE)
  file(STRINGS "${file}" lines REGEX "^[ \t]*#[ \t]*include")
  get_filename_component(dir "${file}" DIRECTORY)
  foreach(line IN LISTS lines)
    if(line MATCHES "<([^>]+)>")
      string(TOLOWER "${CMAKE_MATCH_1}" header)
      if(header MATCHES "${VELMOR_WINDOWS_HEADER_REGEX}")
        set(result TRUE)
        break()
      endif()
    elseif(line MATCHES "\"([^\"]+)\"")
      set(name "${CMAKE_MATCH_1}")
      set(found "")
      foreach(base "${dir}" "${CMAKE_SOURCE_DIR}/src")
        if(NOT found AND EXISTS "${base}/${name}")
          get_filename_component(found "${base}/${name}" ABSOLUTE)
        endif()
      endforeach()
      if(found)
        velmor_reaches_windows("${found}" inner)
        if(inner)
          set(result TRUE)
          break()
        endif()
      endif()
    endif()
  endforeach()
  set_property(GLOBAL PROPERTY VELMOR_WINDOWED_${key} ${result})
  set(${out} ${result} PARENT_SCOPE)
endfunction()

file(GLOB_RECURSE _velmor_all_sources CONFIGURE_DEPENDS
  RELATIVE ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/src/*.cpp)
list(SORT _velmor_all_sources)
set(VELMOR_CORE_SOURCES "")
foreach(src IN LISTS _velmor_all_sources)
  velmor_reaches_windows("${CMAKE_SOURCE_DIR}/${src}" windowed)
  if(NOT windowed)
    list(APPEND VELMOR_CORE_SOURCES ${src})
  endif()
endforeach()
