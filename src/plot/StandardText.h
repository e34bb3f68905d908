#pragma once
// The standard notation's messages as a window shows them: translated into
// the program's language (context "TStandard"), with their words, places and
// numbers filled in, which stay as they are.

#include <QString>

#include "Standard.h"

/// The message's text translated; a message about a definition is wrapped
/// in "In the definition of f: ...", translated too. Empty for no message.
QString StandardMessageText(const TStandardMessage& message);
