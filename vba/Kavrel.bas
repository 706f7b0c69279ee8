Attribute VB_Name = "Kavrel"
' Kavrel barcode-font encoders for VBA (Excel, Access, Word).
'
' Import this module (File > Import File in the VBA editor) and put the
' Kavrel.dll of your Office's bitness where Windows finds it: win32\Kavrel.dll
' for 32-bit Office, win64\Kavrel.dll for 64-bit Office (see the README).
'
' Every encoder takes the text and returns the glyph string; set the result
' in the matching barcode font:
'     Range("B1").Value = KV_Code39(Range("A1").Value)
' VBA passes a ByVal String as a BSTR of ANSI bytes, which is what the DLL
' reads, and turns the BSTR it returns back into a VBA String the same way.
' Options are VBA Integers (16 bits).
'
' KV_Test and KavrelSquareRoot use the caller-cleans convention: 64-bit Office
' calls them like the rest, 32-bit Office cannot (error 49, "Bad DLL calling
' convention"). KavrelSqrt below calls KavrelSquareRoot from either.
Option Explicit

' The family names of the Kavrel barcode fonts, for the cells that show the
' glyph strings (a space on each side gives the quiet zones):
'     Range("B1").Value = " " & KV_Code128(Range("A1").Value) & " "
'     Range("B1").Font.Name = KAVREL_FONT_CODE128
'     Range("B1").Font.Size = 36   ' a module of 0.254 mm: 3 dots at 300 dpi
'     Range("B1").WrapText = False
Public Const KAVREL_FONT_CODE39 As String = "Kavrel Code 39"
Public Const KAVREL_FONT_CODE128 As String = "Kavrel Code 128"
Public Const KAVREL_FONT_ITF As String = "Kavrel ITF"
Public Const KAVREL_FONT_ITF14 As String = "Kavrel ITF-14"
Public Const KAVREL_FONT_CODABAR As String = "Kavrel Codabar"
Public Const KAVREL_FONT_EAN_UPC As String = "Kavrel EAN UPC"
Public Const KAVREL_FONT_POSTNET As String = "Kavrel POSTNET"
Public Const KAVREL_FONT_MATRIX As String = "Kavrel Matrix"
Public Const KAVREL_FONT_MATRIX_PRINT As String = "Kavrel Matrix Print"

#If VBA7 Then

' Code 39. Mode 1: native characters, no check character; mode 0 and
' Check 1: full ASCII with the modulo-43 check character; otherwise full
' ASCII without it. KV_SCode39 returns "" for an empty text.
Public Declare PtrSafe Function KV_Code39 Lib "Kavrel.dll" (ByVal Text As String) As String
Public Declare PtrSafe Function KV_OCode39 Lib "Kavrel.dll" (ByVal Text As String, ByVal Mode As Integer, ByVal Check As Integer) As String
Public Declare PtrSafe Function KV_SCode39 Lib "Kavrel.dll" (ByVal Text As String) As String
' Code 128 (a text beginning with "/" is a plan of code sets), and the probe.
Public Declare PtrSafe Function KV_Code128 Lib "Kavrel.dll" (ByVal Text As String) As String
Public Declare PtrSafe Function KV_C128test Lib "Kavrel.dll" (ByVal Text As String) As String
' Interleaved 2 of 5: Check 0 leaves the check digit out; KV_Inter25 adds it.
Public Declare PtrSafe Function KV_Inter25 Lib "Kavrel.dll" (ByVal Text As String) As String
Public Declare PtrSafe Function KV_OInter25 Lib "Kavrel.dll" (ByVal Text As String, ByVal Check As Integer) As String
Public Declare PtrSafe Function KV_PostNet Lib "Kavrel.dll" (ByVal Text As String) As String
Public Declare PtrSafe Function KV_Codabar Lib "Kavrel.dll" (ByVal Text As String) As String
' UPC and EAN, given without the check digit (UPC-A 11 digits, UPC-E 6,
' EAN-13 12, EAN-8 7); another length returns "".
Public Declare PtrSafe Function KV_UPCA Lib "Kavrel.dll" (ByVal Text As String) As String
Public Declare PtrSafe Function KV_UPCE Lib "Kavrel.dll" (ByVal Text As String) As String
Public Declare PtrSafe Function KV_EAN13 Lib "Kavrel.dll" (ByVal Text As String) As String
Public Declare PtrSafe Function KV_EAN8 Lib "Kavrel.dll" (ByVal Text As String) As String
' ITF-14 (13 digits, or 14 with the check digit verified) in the Interleaved
' 2 of 5 font; the EAN-2 and EAN-5 add-ons, to append to KV_EAN13, KV_UPCA or
' KV_UPCE; an ISBN-10 or ISBN-13 (hyphens allowed) as its EAN-13. A text they
' cannot draw, a wrong check digit among them, returns "".
Public Declare PtrSafe Function KV_ITF14 Lib "Kavrel.dll" (ByVal Text As String) As String
Public Declare PtrSafe Function KV_EAN2 Lib "Kavrel.dll" (ByVal Text As String) As String
Public Declare PtrSafe Function KV_EAN5 Lib "Kavrel.dll" (ByVal Text As String) As String
Public Declare PtrSafe Function KV_ISBN Lib "Kavrel.dll" (ByVal Text As String) As String
' Data Matrix and GS1 DataMatrix: the lines of the symbol for the font
' KAVREL_FONT_MATRIX, joined by vbCrLf (wrap text on in the cell).
Public Declare PtrSafe Function KV_DataMatrix Lib "Kavrel.dll" (ByVal Text As String) As String
Public Declare PtrSafe Function KV_GS1DataMatrix Lib "Kavrel.dll" (ByVal Text As String) As String
' GS1-128 of element strings such as "(01)09501101530003(17)270101", and its
' human-readable line; a text that breaks the GS1 rules returns "".
Public Declare PtrSafe Function KV_GS1128 Lib "Kavrel.dll" (ByVal Text As String) As String
Public Declare PtrSafe Function KV_GS1128Text Lib "Kavrel.dll" (ByVal Text As String) As String
' Diagnostics. KV_STest upper-cases its text; KV_ITest returns 1997.
Public Declare PtrSafe Function KV_STest Lib "Kavrel.dll" (ByVal Text As String) As String
Public Declare PtrSafe Function KV_ITest Lib "Kavrel.dll" () As Long
' 64-bit Office only (caller-cleans). KV_Test overwrites the first six
' characters of Buffer (pass at least six: Space$(6)) with "ABCDE" and a zero
' and returns the code of its first character as it was.
Public Declare PtrSafe Function KV_Test Lib "Kavrel.dll" (ByVal Buffer As String) As Long
Public Declare PtrSafe Function KavrelSquareRoot Lib "Kavrel.dll" (ByVal X As Double) As Double

Private Declare PtrSafe Function LoadLibraryA Lib "kernel32" (ByVal FileName As String) As LongPtr
Private Declare PtrSafe Function GetProcAddress Lib "kernel32" (ByVal Module As LongPtr, ByVal ProcName As String) As LongPtr
Private Declare PtrSafe Function DispCallFunc Lib "oleaut32" (ByVal Instance As LongPtr, ByVal Offset As LongPtr, ByVal CallConv As Long, ByVal ReturnType As Integer, ByVal ArgCount As Long, ByRef ArgTypes As Integer, ByRef ArgPointers As LongPtr, ByRef Result As Variant) As Long

#Else

Public Declare Function KV_Code39 Lib "Kavrel.dll" (ByVal Text As String) As String
Public Declare Function KV_OCode39 Lib "Kavrel.dll" (ByVal Text As String, ByVal Mode As Integer, ByVal Check As Integer) As String
Public Declare Function KV_SCode39 Lib "Kavrel.dll" (ByVal Text As String) As String
Public Declare Function KV_Code128 Lib "Kavrel.dll" (ByVal Text As String) As String
Public Declare Function KV_C128test Lib "Kavrel.dll" (ByVal Text As String) As String
Public Declare Function KV_Inter25 Lib "Kavrel.dll" (ByVal Text As String) As String
Public Declare Function KV_OInter25 Lib "Kavrel.dll" (ByVal Text As String, ByVal Check As Integer) As String
Public Declare Function KV_PostNet Lib "Kavrel.dll" (ByVal Text As String) As String
Public Declare Function KV_Codabar Lib "Kavrel.dll" (ByVal Text As String) As String
Public Declare Function KV_UPCA Lib "Kavrel.dll" (ByVal Text As String) As String
Public Declare Function KV_UPCE Lib "Kavrel.dll" (ByVal Text As String) As String
Public Declare Function KV_EAN13 Lib "Kavrel.dll" (ByVal Text As String) As String
Public Declare Function KV_EAN8 Lib "Kavrel.dll" (ByVal Text As String) As String
Public Declare Function KV_ITF14 Lib "Kavrel.dll" (ByVal Text As String) As String
Public Declare Function KV_EAN2 Lib "Kavrel.dll" (ByVal Text As String) As String
Public Declare Function KV_EAN5 Lib "Kavrel.dll" (ByVal Text As String) As String
Public Declare Function KV_ISBN Lib "Kavrel.dll" (ByVal Text As String) As String
Public Declare Function KV_DataMatrix Lib "Kavrel.dll" (ByVal Text As String) As String
Public Declare Function KV_GS1DataMatrix Lib "Kavrel.dll" (ByVal Text As String) As String
Public Declare Function KV_GS1128 Lib "Kavrel.dll" (ByVal Text As String) As String
Public Declare Function KV_GS1128Text Lib "Kavrel.dll" (ByVal Text As String) As String
Public Declare Function KV_STest Lib "Kavrel.dll" (ByVal Text As String) As String
Public Declare Function KV_ITest Lib "Kavrel.dll" () As Long
' Office before 2010 is 32-bit: KV_Test and KavrelSquareRoot (caller-cleans)
' cannot be declared here; use KavrelSqrt.

Private Declare Function LoadLibraryA Lib "kernel32" (ByVal FileName As String) As Long
Private Declare Function GetProcAddress Lib "kernel32" (ByVal Module As Long, ByVal ProcName As String) As Long
Private Declare Function DispCallFunc Lib "oleaut32" (ByVal Instance As Long, ByVal Offset As Long, ByVal CallConv As Long, ByVal ReturnType As Integer, ByVal ArgCount As Long, ByRef ArgTypes As Integer, ByRef ArgPointers As Long, ByRef Result As Variant) As Long

#End If

' KavrelSquareRoot from 32-bit and 64-bit Office alike: OLE Automation's
' DispCallFunc makes the caller-cleans call that a Declare cannot. Shows the
' library's message and returns 0 for X <= 0.
Public Function KavrelSqrt(ByVal X As Double) As Double
    Const CC_CDECL As Long = 1
#If VBA7 Then
    Dim Fn As LongPtr
    Dim ArgPointers(0) As LongPtr
#Else
    Dim Fn As Long
    Dim ArgPointers(0) As Long
#End If
    Dim ArgTypes(0) As Integer
    Dim Args(0) As Variant
    Dim Result As Variant

    Fn = GetProcAddress(LoadLibraryA("Kavrel.dll"), "KavrelSquareRoot")
    If Fn = 0 Then Err.Raise 48, "KavrelSqrt", "Kavrel.dll or KavrelSquareRoot not found"
    Args(0) = X
    ArgTypes(0) = vbDouble
    ArgPointers(0) = VarPtr(Args(0))
    If DispCallFunc(0, Fn, CC_CDECL, vbDouble, 1, ArgTypes(0), ArgPointers(0), Result) <> 0 Then
        Err.Raise 49, "KavrelSqrt"
    End If
    KavrelSqrt = Result
End Function
