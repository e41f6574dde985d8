; One file that installs KXT Generator: it unpacks the installation medium into a temporary
; folder, runs the medium's Setup there (Setup installs from the folder it is started in) and
; waits for it. /S runs Setup without its completion message.
;
;   makensis -DVERSION=1.6.04 -DFILE_VERSION=1.6.4.0 -DMEDIUM=<medium> -DICON=<ico>
;            -DOUTFILE=<installer.exe> installer.nsi

Unicode true
Target amd64-unicode
; Setup writes to the user's own folders and desktop; it never needs more rights than theirs.
RequestExecutionLevel user
ManifestSupportedOS Win10
ManifestDPIAware true
; Solid, with a window that holds both copies of the Qt runtime (beside Setup and beside the
; program), so the second costs almost nothing.
SetCompressor /SOLID lzma
SetCompressorDictSize 64

!include LogicLib.nsh

!macro kxt_required NAME
  !ifndef ${NAME}
    !error "Define ${NAME} on the command line (see the head of installer.nsi)"
  !endif
!macroend
!insertmacro kxt_required VERSION
!insertmacro kxt_required FILE_VERSION
!insertmacro kxt_required MEDIUM
!insertmacro kxt_required ICON
!insertmacro kxt_required OUTFILE

Name "KXT Generator ${VERSION}"
Caption "KXT Generator ${VERSION}"
OutFile "${OUTFILE}"
Icon "${ICON}"
BrandingText "KXT Generator ${VERSION}"
ShowInstDetails show
; Setup says when it is done; a finished page after it would only ask for one more click.
AutoCloseWindow true

VIProductVersion ${FILE_VERSION}
VIFileVersion ${FILE_VERSION}
VIAddVersionKey /LANG=1033 "CompanyName" "KXT Generator developers"
VIAddVersionKey /LANG=1033 "FileDescription" "KXT Generator installer"
VIAddVersionKey /LANG=1033 "FileVersion" "${FILE_VERSION}"
VIAddVersionKey /LANG=1033 "LegalCopyright" "Copyright 2026 KXT Generator developers"
VIAddVersionKey /LANG=1033 "OriginalFilename" "KXT-Generator-${VERSION}-Setup.exe"
VIAddVersionKey /LANG=1033 "ProductName" "KXT Generator"
VIAddVersionKey /LANG=1033 "ProductVersion" "${FILE_VERSION}"

Page instfiles

Section "KXT Generator"
  InitPluginsDir
  ; NSIS deletes $PLUGINSDIR when the installer ends, with the medium in it.
  SetOutPath "$PLUGINSDIR\medium"
  DetailPrint "Unpacking the installation medium"
  ; Each file on the status line only: the list keeps what the user needs to read.
  SetDetailsPrint textonly
  File /r "${MEDIUM}\*"
  SetDetailsPrint both

  DetailPrint "Running Setup"
  ClearErrors
  ; The working folder is $OUTDIR, the medium: Setup takes its files from there.
  ${If} ${Silent}
    ExecWait '"$PLUGINSDIR\medium\Setup.exe" --quiet' $0
  ${Else}
    ExecWait '"$PLUGINSDIR\medium\Setup.exe"' $0
  ${EndIf}
  ${If} ${Errors}
    StrCpy $1 "Setup could not be started."
  ${ElseIf} $0 != 0
    StrCpy $1 "Setup ended with code $0: the installation is not complete."
  ${Else}
    StrCpy $1 ""
  ${EndIf}
  ; Out of the medium, so that it can be deleted.
  SetOutPath "$TEMP"
  ${If} $1 != ""
    DetailPrint "$1"
    MessageBox MB_OK|MB_ICONSTOP "$1" /SD IDOK
    SetErrorLevel 2
    Abort
  ${EndIf}
SectionEnd
