#pragma once
// How many bytes the session format's text of a step, or of a whole
// session, takes at most, however its texts are escaped there: the history
// keeps its steps within a session file's bound by these, and the autosave's
// journal takes a line only while the session it continues stays writable.

#include <cstddef>

#include "DrawData.h"
#include "Parameters.h"

/// At most the bytes a step takes in a session file.
std::size_t WrittenSizeBound(const TStep& step);

/// At most the bytes a session of steps that take stepBytes
/// (WrittenSizeBound each), this panel and these parameters takes in a file,
/// however its texts are escaped. A session within kMaxSessionBytes by this
/// bound can always be written; the autosave's journal takes a line only
/// while it is, so that the reader, which refuses what it could not write
/// again, takes every journal the program writes.
std::size_t SessionSizeBound(std::size_t stepBytes, const TDrawSettings& panel,
                             const TParameterTexts& parameters);
