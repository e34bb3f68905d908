#include "HistoryEdits.h"

#include <type_traits>

#include <QCoreApplication>
#include <QString>
#include <QStringList>

#include "ControlPanel.h"
#include "Draw2D.h"
#include "History.h"
#include "QuotedText.h"
#include "Session.h"

namespace {

// The settings a Use step puts into the panel: its Draw's texts with the
// colour the page gives that Draw at the Use (it may have been recoloured).
TDrawSettings UsedSettings(const THistory& history, std::size_t target) {
  TDrawSettings settings = history.Steps()[target].Settings;
  for (const TPageEntry& entry : history.Page()) {
    if (entry.Step == target) settings.Color = entry.Color;
  }
  return settings;
}

bool OnPage(const TControl_Panel& panel, std::size_t step) {
  for (const TPageEntry& entry : panel.History().Page()) {
    if (entry.Step == step) return true;
  }
  return false;
}

// Records a change of a Draw on the current page and shows its effect.
void ChangeCurve(TControl_Panel& panel, TStep change) {
  if (!OnPage(panel, change.Target)) return;
  panel.History().Add(std::move(change));
  panel.ReplayPage();
  panel.HistoryChanged();
}

TStep Change(TStep::TKind kind, std::size_t target) {
  TStep step;
  step.Kind = kind;
  step.Target = target;
  return step;
}

// Puts a parameter's text into the panel, ending any live values.
void PutParameter(TControl_Panel& panel, char letter, const std::string& text) {
  if (const auto at = ParameterIndex(letter)) panel.Parameters[*at] = text;
  panel.LiveParameters.reset();
}

}  // namespace

bool SetParameter(TControl_Panel& panel, char letter, const std::string& text) {
  return SetParameterValues(panel, {{letter, text}});
}

bool SetParameterValues(TControl_Panel& panel,
                        const std::vector<std::pair<char, std::string>>& values) {
  for (const auto& [letter, text] : values) {
    if (!ParameterIndex(letter) || !ParameterValue(text)) return false;
  }
  // A slider let go where it started records nothing, but shows the
  // panel's values again.
  bool replay = panel.LiveParameters.has_value();
  for (const auto& [letter, text] : values) {
    const std::size_t at = *ParameterIndex(letter);
    if (panel.Parameters[at] == text) continue;
    TStep step;
    step.Kind = TStep::TKind::Set;
    step.Letter = kParameterLetters[at];
    step.Value = text;
    step.Before = panel.Parameters[at];
    panel.History().Add(std::move(step));
    PutParameter(panel, letter, text);
    replay = true;
  }
  panel.LiveParameters.reset();
  // One replay for all the values.
  if (replay) {
    panel.ReplayPage();
    panel.HistoryChanged();
  }
  return true;
}

void ShowLiveParameters(TControl_Panel& panel, const TParameterTexts& texts) {
  panel.LiveParameters = texts;
  panel.ReplayPage();
  panel.HistoryChanged();
}

void EndLiveParameters(TControl_Panel& panel) {
  if (!panel.LiveParameters) return;
  panel.LiveParameters.reset();
  panel.ReplayPage();
  panel.HistoryChanged();
}

void UndoStep(TControl_Panel& panel) {
  THistory& history = panel.History();
  const std::optional<std::size_t> undone = history.Undo();
  if (!undone) return;
  const TStep& step = history.Steps()[*undone];
  if (step.Kind == TStep::TKind::Set) PutParameter(panel, step.Letter, step.Before);
  if (step.Kind == TStep::TKind::Use) {
    panel.ApplySettings(step.Settings);
  } else {
    panel.ReplayPage();
  }
  panel.HistoryChanged();
}

void RedoStep(TControl_Panel& panel) {
  THistory& history = panel.History();
  const std::optional<std::size_t> redone = history.Redo();
  if (!redone) return;
  const TStep& step = history.Steps()[*redone];
  if (step.Kind == TStep::TKind::Set) PutParameter(panel, step.Letter, step.Value);
  if (step.Kind == TStep::TKind::Use) {
    panel.ApplySettings(UsedSettings(history, step.Target));
  } else {
    panel.ReplayPage();
  }
  panel.HistoryChanged();
}

void SetCurveShown(TControl_Panel& panel, std::size_t step, bool shown) {
  ChangeCurve(panel, Change(shown ? TStep::TKind::Show : TStep::TKind::Hide, step));
}

void DeleteCurve(TControl_Panel& panel, std::size_t step) {
  ChangeCurve(panel, Change(TStep::TKind::Delete, step));
}

void RecolorCurve(TControl_Panel& panel, std::size_t step, TColor color) {
  TStep change = Change(TStep::TKind::Recolor, step);
  change.Settings.Color = color;
  ChangeCurve(panel, std::move(change));
}

void UseCurve(TControl_Panel& panel, std::size_t step) {
  if (!OnPage(panel, step)) return;
  const TDrawSettings settings = UsedSettings(panel.History(), step);
  TStep use = Change(TStep::TKind::Use, step);
  // For Undo: the texts that the Use replaces, in the panel and in the
  // window of the Draw's kind.
  use.Settings = panel.CurrentSettings(settings.Kind);
  panel.History().Add(std::move(use));
  panel.ApplySettings(settings);
  panel.HistoryChanged();
}

namespace {

// Both ApplySessions: a session of its own gives up its steps to the
// history and its texts once the panel has them, so that a session of tens
// of megabytes is not held twice while the autosave writes it.
template <class TSessionOf>
int PutSession(TControl_Panel& panel, TSessionOf&& session) {
  constexpr bool owned = !std::is_const_v<std::remove_reference_t<TSessionOf>>;
  // The plane first, so that the page is replayed once, at its size.
  Draw2D->SetPlaneArea(session.PlaneWidth, session.PlaneHeight);
  if constexpr (owned) {
    panel.History().Assign(std::move(session.Steps), session.Position);
  } else {
    panel.History().Assign(session.Steps, session.Position);
  }
  panel.View.reset();  // a session's page is shown as it was made
  panel.ApplySettings(session.Panel);
  if constexpr (owned) TDrawSettings gone = std::move(session.Panel);  // freed here
  panel.Parameters = session.Parameters;
  panel.LiveParameters.reset();
  const int ended = panel.ReplayPage();
  panel.HistoryChanged();
  return ended;
}

}  // namespace

int ApplySession(TControl_Panel& panel, const TSession& session) {
  return PutSession(panel, session);
}

int ApplySession(TControl_Panel& panel, TSession&& session) {
  return PutSession(panel, std::move(session));
}

TSession CurrentSession(const TControl_Panel& panel) {
  return {panel.History().Steps(),
          panel.History().Position(),
          panel.CurrentSettings(),
          panel.Parameters,
          {},
          Draw2D->AreaWidth(),
          Draw2D->AreaHeight()};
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

std::string SessionReplayBox(const TControl_Panel& panel, int ended) {
  std::string box = ended > 0 ? ReplaySummary(ended) : std::string();
  if (panel.LastReplayStop) {
    if (!box.empty()) box += '\n';
    box += ReplayStopNote(panel.History(), *panel.LastReplayStop);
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
