#include "HistoryEdits.h"

#include <type_traits>

#include <QCoreApplication>
#include <QString>
#include <QStringList>

#include "History.h"
#include "Page.h"
#include "QuotedText.h"
#include "Session.h"

namespace {

// The settings a Use step puts into the texts: its Draw's texts with the
// colour the page gives that Draw at the Use (it may have been recoloured).
TDrawSettings UsedSettings(const THistory& history, std::size_t target) {
  TDrawSettings settings = history.Steps()[target].Settings;
  for (const TPageEntry& entry : history.Page()) {
    if (entry.Step == target) settings.Color = entry.Color;
  }
  return settings;
}

bool OnPage(const TPage& page, std::size_t step) {
  for (const TPageEntry& entry : page.History().Page()) {
    if (entry.Step == step) return true;
  }
  return false;
}

// Records a change of a Draw on the current page and shows its effect.
void ChangeCurve(TPage& page, TStep change) {
  if (!OnPage(page, change.Target)) return;
  page.History().Add(std::move(change));
  page.Changed({.Replay = true});
}

TStep Change(TStep::TKind kind, std::size_t target) {
  TStep step;
  step.Kind = kind;
  step.Target = target;
  return step;
}

// Puts a parameter's text into the page, ending any live values.
void PutParameter(TPage& page, char letter, const std::string& text) {
  if (const auto at = ParameterIndex(letter)) page.Parameters[*at] = text;
  page.LiveParameters.reset();
}

// The texts a Use put in place (or took back): the window of its kind is
// to show them.
TPageChange TextsOf(const TDrawSettings& settings) {
  TPageChange change;
  change.Texts = true;
  change.TextsKind = settings.Kind;
  return change;
}

}  // namespace

void ClearPage(TPage& page) {
  TStep step;
  step.Kind = TStep::TKind::Clear;
  page.History().Add(std::move(step));
  page.Changed();
}

bool SetParameter(TPage& page, char letter, const std::string& text) {
  return SetParameterValues(page, {{letter, text}});
}

bool SetParameterValues(TPage& page, const std::vector<std::pair<char, std::string>>& values) {
  for (const auto& [letter, text] : values) {
    if (!ParameterIndex(letter) || !ParameterValue(text)) return false;
  }
  // A slider let go where it started records nothing, but shows the
  // page's values again.
  bool replay = page.LiveParameters.has_value();
  for (const auto& [letter, text] : values) {
    const std::size_t at = *ParameterIndex(letter);
    if (page.Parameters[at] == text) continue;
    TStep step;
    step.Kind = TStep::TKind::Set;
    step.Letter = kParameterLetters[at];
    step.Value = text;
    step.Before = page.Parameters[at];
    page.History().Add(std::move(step));
    PutParameter(page, letter, text);
    replay = true;
  }
  page.LiveParameters.reset();
  // One replay for all the values.
  if (replay) page.Changed({.Replay = true});
  return true;
}

void ShowLiveParameters(TPage& page, const TParameterTexts& texts) {
  page.LiveParameters = texts;
  page.Changed({.Replay = true});
}

void EndLiveParameters(TPage& page) {
  if (!page.LiveParameters) return;
  page.LiveParameters.reset();
  page.Changed({.Replay = true});
}

void UndoStep(TPage& page) {
  THistory& history = page.History();
  const std::optional<std::size_t> undone = history.Undo();
  if (!undone) return;
  const TStep& step = history.Steps()[*undone];
  if (step.Kind == TStep::TKind::Set) PutParameter(page, step.Letter, step.Before);
  if (step.Kind == TStep::TKind::Use) {
    page.PutSettings(step.Settings);
    page.Changed(TextsOf(step.Settings));
  } else {
    page.Changed({.Replay = true});
  }
}

void RedoStep(TPage& page) {
  THistory& history = page.History();
  const std::optional<std::size_t> redone = history.Redo();
  if (!redone) return;
  const TStep& step = history.Steps()[*redone];
  if (step.Kind == TStep::TKind::Set) PutParameter(page, step.Letter, step.Value);
  if (step.Kind == TStep::TKind::Use) {
    const TDrawSettings used = UsedSettings(history, step.Target);
    page.PutSettings(used);
    page.Changed(TextsOf(used));
  } else {
    page.Changed({.Replay = true});
  }
}

void SetCurveShown(TPage& page, std::size_t step, bool shown) {
  ChangeCurve(page, Change(shown ? TStep::TKind::Show : TStep::TKind::Hide, step));
}

void DeleteCurve(TPage& page, std::size_t step) {
  ChangeCurve(page, Change(TStep::TKind::Delete, step));
}

void RecolorCurve(TPage& page, std::size_t step, TColor color) {
  TStep change = Change(TStep::TKind::Recolor, step);
  change.Settings.Color = color;
  ChangeCurve(page, std::move(change));
}

void UseCurve(TPage& page, std::size_t step) {
  if (!OnPage(page, step)) return;
  const TDrawSettings settings = UsedSettings(page.History(), step);
  TStep use = Change(TStep::TKind::Use, step);
  // For Undo: the texts that the Use replaces, in the panel and in the
  // window of the Draw's kind.
  use.Settings = page.CurrentSettings(settings.Kind);
  page.History().Add(std::move(use));
  page.PutSettings(settings);
  page.Changed(TextsOf(settings));
}

namespace {

// Both ApplySessions: a session of its own gives up its steps to the
// history and its texts to the page, so that a session of tens of
// megabytes is not held twice while the autosave writes it.
template <class TSessionOf>
int PutSession(TPage& page, TSessionOf&& session) {
  constexpr bool owned = !std::is_const_v<std::remove_reference_t<TSessionOf>>;
  page.PlaneWidth = session.PlaneWidth;
  page.PlaneHeight = session.PlaneHeight;
  if constexpr (owned) {
    page.History().Assign(std::move(session.Steps), session.Position);
  } else {
    page.History().Assign(session.Steps, session.Position);
  }
  page.View.reset();  // a session's page is shown as it was made
  // Settings of another kind fill that kind's window, as a Use's do.
  TPageChange change = TextsOf(session.Panel);
  if (session.Panel.Kind != TCurveKind::Function) {
    page.PutSettings(session.Panel);
  } else if constexpr (owned) {
    page.Panel = std::move(session.Panel);
  } else {
    page.Panel = session.Panel;
  }
  page.Parameters = session.Parameters;
  page.LiveParameters.reset();
  page.LastReplayEnded = 0;
  // The plane first, so that the page is replayed once, at its size.
  change.Replay = true;
  change.PlaneSize = true;
  page.Changed(change);
  return page.LastReplayEnded;
}

}  // namespace

int ApplySession(TPage& page, const TSession& session) { return PutSession(page, session); }

int ApplySession(TPage& page, TSession&& session) { return PutSession(page, std::move(session)); }

TSession CurrentSession(const TPage& page) {
  return {page.History().Steps(), page.History().Position(), page.Panel, page.Parameters, {},
          page.PlaneWidth,        page.PlaneHeight};
}

std::string ReplaySummary(int ended) {
  // English has one form besides the singular; a translation may have
  // more (Czech: 2 to 4, and 5 or more), which %n chooses.
  if (ended == 1) {
    return QCoreApplication::translate("HistoryEdits",
                                       "1 Draw of the replay ended with a message or a fault; the "
                                       "curve list shows its outcome (Ctrl+L).")
        .toStdString();
  }
  return QCoreApplication::translate("HistoryEdits",
                                     "%n Draws of the replay ended with a message or a fault; the "
                                     "curve list shows their outcomes (Ctrl+L).",
                                     nullptr, ended)
      .toStdString();
}

namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

std::string ReplayStopNote(const THistory& history, const TReplayStop& stop) {
  // All three at once: the expression is typed text, and a "%3" in it must
  // not take the place of the number.
  QString note =
      QCoreApplication::translate(
          "HistoryEdits",
          "The replay was stopped in Draw %1 \u201C%2\u201D after %3 of its samples.")
          .arg(QString::number(stop.Number), Q(CurveText(history.Steps()[stop.Step].Settings)),
               QString::number(stop.Samples));
  if (stop.NotDrawn == 1) {
    note += QLatin1Char(' ') +
            QCoreApplication::translate("HistoryEdits", "The Draw after it was not drawn.");
  } else if (stop.NotDrawn > 1) {
    note += QLatin1Char(' ') +
            QCoreApplication::translate("HistoryEdits", "The %1 Draws after it were not drawn.")
                .arg(stop.NotDrawn);
  }
  return note.toStdString();
}

std::string SessionReplayBox(const TPage& page, int ended) {
  std::string box = ended > 0 ? ReplaySummary(ended) : std::string();
  if (page.LastReplayStop) {
    if (!box.empty()) box += '\n';
    box += ReplayStopNote(page.History(), *page.LastReplayStop);
  }
  return box;
}

std::string ReplayReport(const THistory& history) {
  const std::vector<TPageEntry> page = history.Page();
  QStringList told;
  for (std::size_t row = 0; row < page.size(); ++row) {
    if (!page[row].Shown) continue;
    const TStep& step = history.Steps()[page[row].Step];
    if (step.Outcome.Kind == TDrawOutcome::TKind::Normal ||
        step.Outcome.Kind == TDrawOutcome::TKind::NotDrawn) {
      continue;
    }
    // The line ends with one full stop, whether a text brings its own (a
    // fault's) or not (the engine's messages).
    QString why = Q(step.Outcome.Text);
    if (why.endsWith(QLatin1Char('.'))) why.chop(1);
    told << QCoreApplication::translate("HistoryEdits", "Draw %1 \u201C%2\u201D: %3")
                .arg(QString::number(row + 1), Q(QuotedText(CurveText(step.Settings))), why);
  }
  if (told.isEmpty()) return {};
  const QString head = told.size() == 1
                           ? QCoreApplication::translate(
                                 "HistoryEdits", "In the replayed session 1 Draw ended early: ")
                           : QCoreApplication::translate(
                                 "HistoryEdits", "In the replayed session %1 Draws ended early: ")
                                 .arg(told.size());
  return (head + told.join(QStringLiteral("; ")) + QLatin1Char('.')).toStdString();
}
