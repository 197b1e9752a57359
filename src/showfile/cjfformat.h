// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The combined JPEG file (.cjf) as a whole: its records, the reader, the
// writer and the handling of the names and captions it stores.
#include "showfile/cjfreader.h"
#include "showfile/cjfrecords.h"
#include "showfile/cjfwriter.h"
#include "showfile/storedtext.h"
