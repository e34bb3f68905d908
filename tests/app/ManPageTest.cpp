// The manual pages list exactly the options that --help lists, for both
// programs, so that the two cannot drift apart.
#include <QFile>
#include <QRegularExpression>
#include <QStringList>

#include <set>
#include <string>

#include "ProcessRun.h"

namespace {

using TOptions = std::set<std::string>;

// Every "-x" and "--name" that starts an option's line in --help.
TOptions HelpOptions(const std::string& help) {
  TOptions options;
  const QRegularExpression name(QStringLiteral("(?<![\\w-])--?[A-Za-z][\\w-]*"));
  for (const QString& line : QString::fromStdString(help).split(QLatin1Char('\n'))) {
    if (!line.startsWith(QStringLiteral("  -"))) continue;
    // The names stand before the two blanks that begin the description.
    const QString names = line.trimmed().section(QStringLiteral("  "), 0, 0);
    for (const auto& match : name.globalMatch(names))
      options.insert(match.captured().toStdString());
  }
  return options;
}

// Every "-x" and "--name" in the tags of the OPTIONS section: the line after
// each .TP.
TOptions ManOptions(const QString& file) {
  QFile page(file);
  EXPECT_TRUE(page.open(QIODevice::ReadOnly)) << file.toStdString();
  const QStringList lines = QString::fromUtf8(page.readAll()).split(QLatin1Char('\n'));
  TOptions options;
  const QRegularExpression name(QStringLiteral("(?<![\\w-])--?[A-Za-z][\\w-]*"));
  bool inOptions = false;
  for (qsizetype i = 0; i < lines.size(); ++i) {
    if (lines[i].startsWith(QStringLiteral(".SH"))) {
      inOptions = lines[i] == QStringLiteral(".SH OPTIONS");
    } else if (inOptions && lines[i] == QStringLiteral(".TP") && i + 1 < lines.size()) {
      QString tag = lines[i + 1];
      tag.replace(QStringLiteral("\\-"), QStringLiteral("-"));
      tag.remove(QRegularExpression(QStringLiteral("\\\\f[BIRP]")));
      // The macro (.B, .BI, ...) is no option; a value such as " TEXT" after a
      // name is none either.
      tag.remove(QRegularExpression(QStringLiteral("^\\.[A-Z]+\\s")));
      for (const auto& match : name.globalMatch(tag)) {
        options.insert(match.captured().toStdString());
      }
    }
  }
  return options;
}

TEST(ManPage, EachPageListsTheOptionsOfHelp) {
  const struct {
    const char* program;
    const char* page;
  } programs[] = {{GRAPH2D_PATH, "graph2d.1.in"}, {GRAPH2D_RENDER_PATH, "graph2d-render.1.in"}};
  for (const auto& p : programs) {
    const TRun help = RunProcess(QString::fromUtf8(p.program), {QStringLiteral("--help")});
    ASSERT_EQ(help.exitCode, 0) << p.program;
    const TOptions listed = HelpOptions(help.out);
    EXPECT_TRUE(listed.count("--help") == 1 && listed.count("--version") == 1) << help.out;
    EXPECT_EQ(ManOptions(QStringLiteral(GRAPH2D_MAN_DIR "/") + QString::fromUtf8(p.page)), listed)
        << p.page << " and " << p.program << " --help";
  }
}

}  // namespace
