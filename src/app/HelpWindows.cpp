/*
 * Builds the help texts as translated HTML, shows each in a window owned by the plot window, and
 * adds the Exit and Help entries to that window's menus. AttachHelp makes the menu actions; a Help
 * action calls ShowHelp, which looks among the plot window's children for the topic's window and
 * creates one only if none is there. A new window takes its body from HelpText once, in its
 * constructor, while ShowHelp sets the title on each opening. The windows themselves are the only
 * state: no list of them is kept beside Qt's parent and child tree.
 */
#include "HelpWindows.h"

#include <QAction>
#include <QCoreApplication>
#include <QKeySequence>
#include <QTextBrowser>
#include <QVBoxLayout>

#include "ControlPanel.h"
#include "Draw2D.h"
#include "FaultGuard.h"
#include "Forms.h"

namespace {

// One help window: the text, read-only, with its links opening in the
// desktop's browser.
class THelpWindow final : public QWidget {
 public:
  // Qt::Window makes this a top-level window although it has a parent; the parent still owns it,
  // and ShowHelp relies on that link to find it again. The body is written here only, so a window
  // that is reused keeps the language it was created in.
  THelpWindow(THelpTopic topic, QWidget* owner) : QWidget(owner, Qt::Window), Topic(topic) {
    setWindowIcon(ProgramIcon());
    CloseOnEscape(*this);
    auto* text = new QTextBrowser(this);
    text->setOpenExternalLinks(true);
    text->setHtml(QString::fromStdString(HelpText(topic)));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(text);
    resize(topic == THelpTopic::About ? QSize(420, 260) : QSize(560, 520));
  }
  // The key by which ShowHelp recognises a window it can reuse; constant, since the text is not
  // rebuilt for another topic.
  const THelpTopic Topic;
};

// Returns the untranslated title: QT_TRANSLATE_NOOP only marks the string for the translation
// tools, and ShowHelp translates it under the same "HelpWindows" context. About leaves the switch
// for the final return, so a topic without a case of its own gets About's title too.
const char* TitleOf(THelpTopic topic) {
  switch (topic) {
    case THelpTopic::Keys:
      return QT_TRANSLATE_NOOP("HelpWindows", "Keys and Mouse");
    case THelpTopic::Language:
      return QT_TRANSLATE_NOOP("HelpWindows", "The Expression Language");
    case THelpTopic::About:
      break;
  }
  return QT_TRANSLATE_NOOP("HelpWindows", "About graph2d");
}

}  // namespace

// Translates anew on every call. Each text is one translation key, its adjacent literals joined,
// so changing even one character of the source leaves existing translations unmatched until they
// are updated.
std::string HelpText(THelpTopic topic) {
  switch (topic) {
    case THelpTopic::Keys:
      return QCoreApplication::translate(
                 "HelpWindows",
                 "<h3>Keys and mouse</h3>"
                 "<table cellpadding=\"2\">"
                 "<tr><td>Enter</td><td>presses the focused button (Draw)</td></tr>"
                 "<tr><td>Ctrl+Z, Ctrl+Y</td><td>Undo, Redo (in a text box: the typing)</td></tr>"
                 "<tr><td>Ctrl+L</td><td>Curves: show, hide, recolour, delete</td></tr>"
                 "<tr><td>Ctrl+T</td><td>Table of Values</td></tr>"
                 "<tr><td>Ctrl+K</td><td>Analysis</td></tr>"
                 "<tr><td>Ctrl+Shift+P, Ctrl+Shift+R</td><td>Parametric Curve, Polar "
                 "Curve</td></tr>"
                 "<tr><td>Ctrl+Shift+I</td><td>Implicit Curve: a relation in x and "
                 "y</td></tr>"
                 "<tr><td>Ctrl+Shift+K</td><td>Parameters: a slider for each letter</td></tr>"
                 "<tr><td>Ctrl+O, Ctrl+Shift+S</td><td>Open Session, Save Session</td></tr>"
                 "<tr><td>Ctrl+S, Ctrl+C</td><td>Save Image, Copy Image</td></tr>"
                 "<tr><td>Ctrl+P</td><td>Print, fitted or in a true scale</td></tr>"
                 "<tr><td>Ctrl+E</td><td>Show Control Panel</td></tr>"
                 "<tr><td>Ctrl+N</td><td>New Graph: a workspace of live rows</td></tr>"
                 "<tr><td>+, &minus;</td><td>zoom in, zoom out about the centre</td></tr>"
                 "<tr><td>arrow keys</td><td>pan by a tenth of the range</td></tr>"
                 "<tr><td>Home</td><td>Reset View: the ranges before the first zoom</td></tr>"
                 "<tr><td>Alt+Left, Alt+Right</td><td>Back, Forward through the views</td></tr>"
                 "<tr><td>mouse wheel</td><td>zoom about the point under the pointer</td></tr>"
                 "<tr><td>drag</td><td>pan</td></tr>"
                 "<tr><td>Ctrl+drag</td><td>zoom to the rectangle</td></tr>"
                 "<tr><td>right click</td><td>the plot window's menu</td></tr>"
                 "<tr><td>Escape</td><td>Cancel in the Drawing window; closes Curves, "
                 "Parameters, the tables, Analysis, the curve windows and Help</td></tr>"
                 "<tr><td>Ctrl+Q</td><td>Exit</td></tr>"
                 "</table>"
                 "<p>The pointer over the plane shows x, y and f(x) there.</p>")
          .toStdString();
    case THelpTopic::Language:
      return QCoreApplication::translate(
                 "HelpWindows",
                 "<h3>The expression language</h3>"
                 "<p>An expression in <b>x</b> with numbers (<tt>2.5</tt> or <tt>2,5</tt>, "
                 "no exponent), <tt>pi</tt>, <tt>+ - * / ^</tt>, brackets and the functions "
                 "<tt>sin cos tan exp ln sqrt sqr abs arctan arcsin arccos fa</tt> "
                 "(factorial), each with its argument in brackets. The letters "
                 "<tt>k n r s t y z</tt> are parameters: 0 until given a value in Parameters "
                 "(Ctrl+Shift+K). Case does not matter; "
                 "blanks are not allowed.</p>"
                 "<ul>"
                 "<li><tt>^</tt> binds tighter than <tt>*</tt> and <tt>/</tt>, those tighter "
                 "than <tt>+</tt> and <tt>-</tt>; all group from the left: <tt>2^3^2</tt> is "
                 "64.</li>"
                 "<li>A sign may stand only at the start or right after <tt>(</tt>: "
                 "<tt>-x^2</tt> is &minus;(x&sup2;); write <tt>x^(-1)</tt>, not "
                 "<tt>x^-1</tt>.</li>"
                 "<li>No implicit multiplication: write <tt>2*x</tt>, <tt>pi*x</tt>, "
                 "<tt>sin(x)</tt>.</li>"
                 "<li>Angles are in radians; there is no <tt>e</tt>: write "
                 "<tt>exp(1)</tt>.</li>"
                 "</ul>"
                 "<p>Examples: <tt>sin(x)^2</tt>, <tt>exp(-x^2/2)</tt>, "
                 "<tt>1,5*sqrt(abs(x))</tt>, <tt>fa(3)</tt>.</p>"
                 "<p>The expression engine words its messages in Czech, for example "
                 "&ldquo;Chybny vyraz&rdquo; (the text cannot be read) or "
                 "&ldquo;D&#283;len&iacute; nulou&rdquo; (division by zero).</p>")
          .toStdString();
    case THelpTopic::About:
      break;
  }
  // The version goes in after translation, so the key stays the same from one version to the next
  // and a translation must keep the %1. QStringLiteral needs GRAPH2D_VERSION to be a string
  // literal.
  return QCoreApplication::translate(
             "HelpWindows",
             "<h3>graph2d %1</h3>"
             "<p>Draws the graph of y = f(x).</p>"
             "<p>Released under the MIT License: free to use, copy, change and hand on, "
             "without warranty.</p>"
             "<p>Without a display, <tt>graph2d-render</tt> draws the same pictures from the "
             "command line.</p>")
      .arg(QStringLiteral(GRAPH2D_VERSION))
      .toStdString();
}

QWidget* ShowHelp(TDraw2D& plot, THelpTopic topic) {
  THelpWindow* window = nullptr;
  // Looked for by its type: the window declares no meta-object of its own.
  for (QWidget* child : plot.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    // The cast gives null for the plot window's other child widgets, so the null test has to come
    // before Topic is read. The loop needs no early exit: a window is created only when none
    // matches, so a topic has at most one.
    if (auto* help = dynamic_cast<THelpWindow*>(child); help != nullptr && help->Topic == topic) {
      window = help;
    }
  }
  if (window == nullptr) window = new THelpWindow(topic, &plot);
  // Set on every opening, in the language in force.
  window->setWindowTitle(QCoreApplication::translate("HelpWindows", TitleOf(topic)));
  // Showing a window that is already visible does nothing, so raise and activateWindow bring a
  // reused one out from behind the others.
  window->show();
  window->raise();
  window->activateWindow();
  return window;
}

// Meant to run once for a plot window, as each call adds another set of actions. The handlers hold
// references, so the panel must still exist when Exit is triggered.
void AttachHelp(TControl_Panel& panel, TDraw2D& plot) {
  const auto add = [&plot](TMenuPlace place, const char* text, QKeySequence key,
                           std::function<void()> handler) {
    auto* action = new QAction(QCoreApplication::translate("HelpWindows", text), &plot);
    action->setShortcut(key);
    action->setShortcutContext(Qt::WindowShortcut);
    // The handler moves into the connection, which outlives this call. With the plot window as
    // context object, Qt drops the connection when that window is destroyed.
    QObject::connect(action, &QAction::triggered, &plot,
                     [handler = std::move(handler)] { InvokeHandler(handler); });
    plot.AddMenuAction(place, action, TContextMenu::Exclude);
    return action;
  };
  QAction* exit = add(TMenuPlace::FileExit, QT_TRANSLATE_NOOP("HelpWindows", "Exit"),
                      QKeySequence(Qt::CTRL | Qt::Key_Q), [&panel] { panel.Finish(); });
  // On macOS this role places the action in the application menu as its Quit item.
  exit->setMenuRole(QAction::QuitRole);
  add(TMenuPlace::Help, QT_TRANSLATE_NOOP("HelpWindows", "Keys and Mouse"),
      QKeySequence(Qt::Key_F1), [&plot] { ShowHelp(plot, THelpTopic::Keys); });
  // The empty braces give an empty key sequence: this entry and About have no shortcut.
  add(TMenuPlace::Help, QT_TRANSLATE_NOOP("HelpWindows", "The Expression Language"), {},
      [&plot] { ShowHelp(plot, THelpTopic::Language); });
  add(TMenuPlace::Help, QT_TRANSLATE_NOOP("HelpWindows", "About graph2d"), {},
      [&plot] { ShowHelp(plot, THelpTopic::About); });
}
