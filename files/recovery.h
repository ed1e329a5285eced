// Crash recovery for the one document: while it is modified its bytes go to a
// recovery file a few seconds after typing stops (and at least every 30 seconds
// while it goes on); the file goes once the document is saved, discarded or the
// editor ends normally. At start the files that crashed editors left are offered.
#pragma once

#include "platform/win32.h"

// Posted at start, after the command line was taken.
#define WM_OFFER_RECOVERY (WM_APP + 2)
// The main window's timer that looks at the document once a second.
#define RECOVERY_TIMER_ID 0x5256

// The document became modified: the timer runs until it is not.
void StartRecoveryTimer();
// WM_TIMER with RECOVERY_TIMER_ID.
void OnRecoveryTimer();
// The document was saved, discarded or replaced: no recovery file is kept.
void DropRecovery();
// Offers the left files one by one, newest first; Yes restores one and stops,
// No removes that one.
void OfferLeftRecoveries(HWND mainWindow);
