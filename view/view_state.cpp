#include "view/view_state.h"

ViewState viewState = {};

namespace {

// The document walks from the view's caret and drops its line pointers with the
// lines; it learns where they are before any code runs.
struct CursorRegistration {
  CursorRegistration() { lineCursor = {&viewState.caretLine, &viewState.caretLineNo, &viewState.topLine}; }
} registration;

}  // namespace
