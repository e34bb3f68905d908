#pragma once
// The plot window's File > Exit and its Help menu: the keys and the mouse,
// the expression language, and About (version and licence). Each help
// window is an ordinary window beside the others, not a modal box: it can
// stay open while the user types and draws.

#include <string>

class QWidget;
class TControl_Panel;
class TDraw2D;

/// The help that a Help item shows.
enum class THelpTopic { Keys, Language, About };

/// Gives the plot window Exit (Ctrl+Q, in the File menu; Exit as the
/// panel's button does it) and the Help menu: Keys and Mouse (F1), The
/// Expression Language and About graph2d, each opening its window (made on
/// first use, owned by the plot window). None of them is in the context
/// menu.
void AttachHelp(TControl_Panel& panel, TDraw2D& plot);

/// The window of a topic that AttachHelp gave the plot window, opened if
/// needed; its text is HelpText(topic).
QWidget* ShowHelp(TDraw2D& plot, THelpTopic topic);

/// The text a help window shows, as HTML, in the user's language; About
/// names the version and the licence.
std::string HelpText(THelpTopic topic);
