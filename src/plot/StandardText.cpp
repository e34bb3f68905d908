/*
 * Translates a message's pattern and fills in its arguments; if the message names a definition,
 * the result becomes an argument of a second translated pattern.
 */
#include "StandardText.h"

#include <QCoreApplication>

namespace {

// Fills %1, %2, ... in one pass: an argument that holds "%2" itself (a
// quoted part of the text) stays as it is.
QString Fill(const QString& pattern, const std::vector<QString>& arguments) {
  QString out;
  for (qsizetype i = 0; i < pattern.size(); ++i) {
    const QChar c = pattern[i];
    // One digit only: "%10" is %1 followed by a 0, and a "%" before anything else is copied.
    if (c == u'%' && i + 1 < pattern.size() && pattern[i + 1] >= u'1' && pattern[i + 1] <= u'9') {
      const auto k = static_cast<std::size_t>(pattern[i + 1].unicode() - u'1');
      // A number past the arguments leaves nothing: "a%2b" with one argument gives "ab".
      if (k < arguments.size()) out += arguments[k];
      ++i;
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace

QString StandardMessageText(const TStandardMessage& message) {
  if (!message) return {};
  std::vector<QString> arguments;
  arguments.reserve(message.Arguments.size());
  for (const std::string& argument : message.Arguments) {
    arguments.push_back(QString::fromStdString(argument));
  }
  const QString own = Fill(QCoreApplication::translate("TStandard", message.Text), arguments);
  if (message.DefinitionName.empty()) return own;
  // %1 is the name, %2 the finished text; a translation may swap them.
  return Fill(QCoreApplication::translate("TStandard", kStandardInDefinition),
              {QString::fromStdString(message.DefinitionName), own});
}
