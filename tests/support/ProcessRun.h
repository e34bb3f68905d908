#pragma once
// One of the programs run as a process to its end, as a shell would run it.

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <string>

/// What a finished process left: its exit status and both outputs.
struct TRun {
  int exitCode = -1;  ///< -1 when the program did not end normally
  std::string out;
  std::string err;
};

/// Runs program with arguments in environment and waits up to timeout ms
/// for it; one that does not finish by then is a test failure and is killed.
inline TRun RunProcess(
    const QString& program, const QStringList& arguments,
    const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment(),
    int timeout = 90'000) {
  QProcess process;
  process.setProcessEnvironment(environment);
  process.start(program, arguments);
  TRun run;
  if (!process.waitForFinished(timeout)) {
    ADD_FAILURE() << program.toStdString()
                  << " did not finish: " << process.errorString().toStdString();
    process.kill();
    process.waitForFinished();
    return run;
  }
  if (process.exitStatus() == QProcess::NormalExit) run.exitCode = process.exitCode();
  run.out = process.readAllStandardOutput().toStdString();
  run.err = process.readAllStandardError().toStdString();
  return run;
}
