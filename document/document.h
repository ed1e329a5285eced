// The document model in one include.
#pragma once

#include "document/display_columns.h"
#include "document/edit_primitives.h"
#include "document/line_list.h"
#include "document/line_places.h"
#include "document/sjis_text.h"
#include "document/undo_groups.h"
#include "document/undo_log.h"
