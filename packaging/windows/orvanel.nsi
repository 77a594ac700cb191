; The Windows program's installer, made by make_installer.sh beside this file. It installs for the
; user who runs it, without administrator rights: the program into %LOCALAPPDATA%\Programs\Orvanel,
; a Start-menu shortcut, "Open with" for every picture kind the program reads, and one entry in
; "Programs and Features" that a newer installer takes over in place. Its uninstaller removes all of
; that and what the program made for itself beside it, never the pictures the user keeps there.
; Defined by make_installer.sh: VERSION (the project's), VERSION4 (the same as four numbers),
; PROGRAM (orvanel.exe), ICON (the program's icon file) and OUTPUT (the installer to write).

Unicode true
; A 64-bit installer for a 64-bit program: it needs no 32-bit Windows layer and writes the
; registry the program reads, with no redirection.
Target amd64-unicode
RequestExecutionLevel user
SetCompressor /SOLID lzma

!include MUI2.nsh
!include LogicLib.nsh
!include WordFunc.nsh
!include FileFunc.nsh

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Orvanel"
!define CLASSES "Software\Classes"
!define APPLICATION_KEY "${CLASSES}\Applications\orvanel.exe"
!define PROGID "Orvanel.Picture"
!define SHORTCUT "$SMPROGRAMS\Orvanel.lnk"
!define SHCNE_ASSOCCHANGED 0x08000000

Name "Orvanel"
OutFile "${OUTPUT}"
InstallDir "$LOCALAPPDATA\Programs\Orvanel"
; An upgrade goes where the installed version is.
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"
ShowInstDetails nevershow
ShowUninstDetails nevershow

VIProductVersion "${VERSION4}"
VIFileVersion "${VERSION4}"
VIAddVersionKey /LANG=2052 "ProductName" "Orvanel"
VIAddVersionKey /LANG=2052 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=2052 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=2052 "CompanyName" "Tavrin"
VIAddVersionKey /LANG=2052 "FileDescription" "Orvanel 安装程序"
VIAddVersionKey /LANG=2052 "LegalCopyright" "Copyright 2026 Tavrin"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_FINISHPAGE_RUN "$INSTDIR\orvanel.exe"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "SimpChinese"

; Every picture kind the program reads (pictures/picture_format.h; the program tells a file's kind
; from its bytes, so these are the names Explorer offers it for).
!macro ForEachPictureKind MACRO
  !insertmacro ${MACRO} ".jpg"
  !insertmacro ${MACRO} ".jpeg"
  !insertmacro ${MACRO} ".png"
  !insertmacro ${MACRO} ".bmp"
  !insertmacro ${MACRO} ".gif"
  !insertmacro ${MACRO} ".webp"
  !insertmacro ${MACRO} ".heic"
  !insertmacro ${MACRO} ".heif"
  !insertmacro ${MACRO} ".avif"
  !insertmacro ${MACRO} ".tif"
  !insertmacro ${MACRO} ".tiff"
  !insertmacro ${MACRO} ".ico"
  !insertmacro ${MACRO} ".cur"
!macroend

; Offered under "Open with", never made the default: the kind's own default value is not written.
!macro OfferForPictureKind EXTENSION
  WriteRegStr HKCU "${APPLICATION_KEY}\SupportedTypes" "${EXTENSION}" ""
  WriteRegStr HKCU "${CLASSES}\${EXTENSION}\OpenWithProgids" "${PROGID}" ""
  WriteRegStr HKCU "${CLASSES}\${EXTENSION}\OpenWithList\orvanel.exe" "" ""
!macroend

; Our value and key go; the kind's key only when nothing of anyone else's is left in it.
!macro WithdrawFromPictureKind EXTENSION
  DeleteRegValue HKCU "${CLASSES}\${EXTENSION}\OpenWithProgids" "${PROGID}"
  DeleteRegKey HKCU "${CLASSES}\${EXTENSION}\OpenWithList\orvanel.exe"
  DeleteRegKey /ifempty HKCU "${CLASSES}\${EXTENSION}\OpenWithProgids"
  DeleteRegKey /ifempty HKCU "${CLASSES}\${EXTENSION}\OpenWithList"
  DeleteRegKey /ifempty HKCU "${CLASSES}\${EXTENSION}"
!macroend

; A running program's file cannot be replaced or deleted: the user closes it first. Silent, the
; installer or uninstaller ends with status 4 and changes nothing, rather than recording a version
; or a removal that did not happen.
!macro RefuseWhileProgramRuns
  ${If} ${FileExists} "$INSTDIR\orvanel.exe"
    retry:
    ClearErrors
    FileOpen $0 "$INSTDIR\orvanel.exe" a
    ${If} ${Errors}
      MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "Orvanel 正在运行。请先关闭它，再点“重试”。" \
        /SD IDCANCEL IDRETRY retry
      SetErrorLevel 4
      Quit
    ${EndIf}
    FileClose $0
  ${EndIf}
!macroend

Function .onInit
  ; A newer version stays: this installer would take its features away.
  ReadRegStr $0 HKCU "${UNINSTALL_KEY}" "DisplayVersion"
  ${If} $0 != ""
    ${VersionCompare} "${VERSION}" "$0" $1
    ${If} $1 == 2
      MessageBox MB_ICONSTOP "已经安装了较新的版本 $0，本安装程序的版本是 ${VERSION}。" /SD IDOK
      SetErrorLevel 3
      Quit
    ${EndIf}
  ${EndIf}
  !insertmacro RefuseWhileProgramRuns
FunctionEnd

Function un.onInit
  !insertmacro RefuseWhileProgramRuns
FunctionEnd

Section
  SetOutPath "$INSTDIR"
  ClearErrors
  File "/oname=orvanel.exe" "${PROGRAM}"
  ${If} ${Errors}
    MessageBox MB_ICONSTOP "无法写入 $INSTDIR\orvanel.exe。" /SD IDOK
    SetErrorLevel 5
    Quit
  ${EndIf}
  WriteUninstaller "$INSTDIR\uninstall.exe"
  CreateShortcut "${SHORTCUT}" "$INSTDIR\orvanel.exe" "" "$INSTDIR\orvanel.exe" 0

  WriteRegStr HKCU "${APPLICATION_KEY}" "FriendlyAppName" "Orvanel"
  WriteRegStr HKCU "${APPLICATION_KEY}\DefaultIcon" "" '"$INSTDIR\orvanel.exe",0'
  WriteRegStr HKCU "${APPLICATION_KEY}\shell\open\command" "" '"$INSTDIR\orvanel.exe" "%1"'
  WriteRegStr HKCU "${CLASSES}\${PROGID}" "" "Orvanel 图片"
  WriteRegStr HKCU "${CLASSES}\${PROGID}\DefaultIcon" "" '"$INSTDIR\orvanel.exe",0'
  WriteRegStr HKCU "${CLASSES}\${PROGID}\shell\open\command" "" '"$INSTDIR\orvanel.exe" "%1"'
  !insertmacro ForEachPictureKind OfferForPictureKind

  ; One fixed key: a newer installer rewrites this entry rather than adding a second one.
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "Orvanel"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "Tavrin"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" '"$INSTDIR\orvanel.exe",0'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
  ; The program's own size: the folder may hold the user's pictures too.
  ${GetSize} "$INSTDIR" "/M=*.exe /S=0K /G=0" $0 $1 $2
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" $0

  System::Call "shell32::SHChangeNotify(i ${SHCNE_ASSOCCHANGED}, i 0, p 0, p 0)"
SectionEnd

Section Uninstall
  Delete "$INSTDIR\orvanel.exe"
  ; What the program wrote beside itself for itself: its skin engine and its record of a declined
  ; update. The pictures it filed and saved (默认主图, 保存图片) are the user's and stay, and the
  ; folder with them; an empty folder goes.
  Delete "$INSTDIR\SkinH_EL.dll"
  Delete "$INSTDIR\更新.ini"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  Delete "${SHORTCUT}"

  !insertmacro ForEachPictureKind WithdrawFromPictureKind
  DeleteRegKey HKCU "${APPLICATION_KEY}"
  DeleteRegKey /ifempty HKCU "${CLASSES}\Applications"
  DeleteRegKey HKCU "${CLASSES}\${PROGID}"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"

  System::Call "shell32::SHChangeNotify(i ${SHCNE_ASSOCCHANGED}, i 0, p 0, p 0)"
SectionEnd
