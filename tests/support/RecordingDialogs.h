#pragma once
// A dialog service for tests: records every box instead of opening it, and
// answers the colour and save dialogs from queues of scripted replies.

#include <QPageSize>
#include <QPrinter>
#include <QString>

#include <deque>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "Dialogs.h"

class TRecordingDialogs final : public TDialogService {
 public:
  /// Installs itself for its lifetime.
  TRecordingDialogs() : previous_(SetDialogs(this)) {}
  ~TRecordingDialogs() override { SetDialogs(previous_); }
  TRecordingDialogs(const TRecordingDialogs&) = delete;
  TRecordingDialogs& operator=(const TRecordingDialogs&) = delete;

  /// Each Execute takes the next reply: a colour means OK with that colour,
  /// nullopt means Cancel. With no reply left the dialog is cancelled.
  std::deque<std::optional<TColor>> colorReplies;
  /// The colour each Execute opened with.
  std::vector<TColor> colorsOffered;
  /// Each save-image dialog takes the next reply likewise: a path means
  /// Save with that path, nullopt (or no reply left) means Cancel.
  std::deque<std::optional<std::string>> saveReplies;
  /// The file name each file dialog proposed.
  std::vector<std::string> namesOffered;
  /// The open-session and save-session dialogs take their replies likewise.
  std::deque<std::optional<std::string>> openSessionReplies;
  std::deque<std::optional<std::string>> saveSessionReplies;
  /// The save-CSV dialog's replies and proposed names, likewise.
  std::deque<std::optional<std::string>> csvReplies;
  std::vector<std::string> csvNamesOffered;
  /// Each question about unsaved work takes the next answer; with none
  /// left the work is discarded (as a service that cannot ask does).
  std::deque<TUnsavedAnswer> unsavedReplies;
  std::vector<std::string> unsavedAsked;  ///< texts of those questions
  /// Each print dialog takes the next reply likewise: a path means the
  /// page is printed, with printScale, to that PDF file through a printer
  /// of A4 paper; nullopt (or no reply left) means nothing is printed.
  std::deque<std::optional<std::string>> printReplies;
  TPrintScale printScale;
  std::vector<TPrintScale> scalesOffered;  ///< the scale each print dialog proposed
  /// Each image size dialog takes the next reply: a size means OK with it,
  /// nullopt (or no reply left) means Cancel.
  std::deque<std::optional<std::pair<int, int>>> sizeReplies;
  /// Each switches dialog takes the next reply: the states to set (OK),
  /// nullopt (or no reply left) means Cancel; the ones offered are kept.
  std::deque<std::optional<std::vector<bool>>> switchesReplies;
  std::vector<std::vector<std::pair<std::string, bool>>> switchesOffered;
  std::vector<std::string> errors;  ///< texts of the error message boxes
  std::vector<std::string> faults;  ///< texts of the fault boxes
  std::vector<std::string> faultTitles;

  bool ExecuteColorDialog(TColor& color) override {
    colorsOffered.push_back(color);
    if (colorReplies.empty()) return false;
    const std::optional<TColor> reply = colorReplies.front();
    colorReplies.pop_front();
    if (!reply) return false;
    color = *reply;
    return true;
  }
  bool ExecuteSaveImageDialog(std::string& fileName) override {
    namesOffered.push_back(fileName);
    return Reply(saveReplies, fileName);
  }
  TUnsavedAnswer AskUnsavedWork(const std::string& text) override {
    unsavedAsked.push_back(text);
    if (unsavedReplies.empty()) return TUnsavedAnswer::Discard;
    const TUnsavedAnswer reply = unsavedReplies.front();
    unsavedReplies.pop_front();
    return reply;
  }
  bool ExecuteOpenSessionDialog(std::string& fileName) override {
    namesOffered.push_back(fileName);
    return Reply(openSessionReplies, fileName);
  }
  bool ExecuteSaveSessionDialog(std::string& fileName) override {
    namesOffered.push_back(fileName);
    return Reply(saveSessionReplies, fileName);
  }
  bool ExecuteSaveCsvDialog(std::string& fileName) override {
    csvNamesOffered.push_back(fileName);
    return Reply(csvReplies, fileName);
  }
  bool ExecutePrintDialog(TPrintScale& scale, const TPrintPainter& paint) override {
    scalesOffered.push_back(scale);
    std::string path;
    if (!Reply(printReplies, path)) return false;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(path));
    printer.setPageSize(QPageSize(QPageSize::A4));
    scale = printScale;
    paint(printer, scale);
    return true;
  }
  bool ExecuteImageSizeDialog(int& width, int& height) override {
    if (sizeReplies.empty()) return false;
    const auto reply = sizeReplies.front();
    sizeReplies.pop_front();
    if (!reply) return false;
    std::tie(width, height) = *reply;
    return true;
  }
  bool ExecuteSwitchesDialog(const std::string&,
                             std::vector<std::pair<std::string, bool>>& switches) override {
    switchesOffered.push_back(switches);
    if (switchesReplies.empty()) return false;
    const auto reply = switchesReplies.front();
    switchesReplies.pop_front();
    if (!reply) return false;
    for (std::size_t i = 0; i < switches.size() && i < reply->size(); ++i) {
      switches[i].second = (*reply)[i];
    }
    return true;
  }
  void ShowErrorMessage(const std::string& text) override { errors.push_back(text); }
  void ShowFaultBox(const std::string& title, const std::string& text) override {
    faultTitles.push_back(title);
    faults.push_back(text);
  }

 private:
  static bool Reply(std::deque<std::optional<std::string>>& replies, std::string& fileName) {
    if (replies.empty()) return false;
    const std::optional<std::string> reply = replies.front();
    replies.pop_front();
    if (!reply) return false;
    fileName = *reply;
    return true;
  }

  TDialogService* previous_;
};
