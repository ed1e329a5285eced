// New, Open, Save, Save As, recent files, dropped files and the command line.
// Every flow's result is the main window's result for its command.
#pragma once

#include "platform/win32.h"

// Fills the filter and the one file-dialog record shared by Open and Save As.
void SetupFileDialogs(HWND owner);
// 0 when cancelled or failed, 2 when chosen with the read-only box ticked, else 1.
int ChooseFileToOpen(HWND owner, char* pathBuffer, char* titleBuffer);
// Nonzero when a name was chosen.
int ChooseFileToSave(HWND owner, char* pathBuffer, char* titleBuffer);

int NewDocument(HWND mainWindow);                          // IDM_FILE_NEW
int OpenDocument(HWND mainWindow);                         // IDM_FILE_OPEN
int SaveDocument(HWND mainWindow);                         // IDM_FILE_SAVE: 1 when saved
int SaveDocumentAs(HWND mainWindow);                       // IDM_FILE_SAVE_AS: 1 when saved
int OpenRecentDocument(HWND mainWindow, UINT command);     // 40028-40032
int OpenDroppedDocument(HWND mainWindow, HDROP drop);      // WM_DROPFILES; always DragFinish

// Posted by the main window when it is activated; the check runs once the
// activation is done.
#define WM_CHECK_FILE_ON_DISK (WM_APP + 1)
// When the document is unmodified and its file was changed by another program
// since it was read or saved, offers to read it again (once per change).
void OfferReloadIfChanged(HWND mainWindow);

// Opens the file the command line names (with /R and /J<n>) or posts the New
// command. Called once before the main window is shown.
void ParseCommandLine(HWND mainWindow, const char* commandLine);

// Copies first..last (both included) into buffer, at most size - 1 bytes, and a NUL.
// 0 when a pointer is null or size is below 1.
int CopySpan(const char* first, const char* last, char* buffer, int size);
// The decimal number of first..last up to its first non-digit; 0 when none.
int ParseLineNumber(const char* first, const char* last);
