// Save Image and Copy Image of the plot window: the file and the clipboard
// get exactly the plane, a failed save says why, and both are reached from
// the window's context menu and shortcuts.
#include <QAction>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

#include <optional>
#include <string>

#include "FullDisk.h"
#include "PlaneExport.h"
#include "PlotFixture.h"
#include "RecordingDialogs.h"

namespace {

// These tests trigger the plot window's own actions and compare what comes out, a file or the
// clipboard image, with the plane pixel by pixel. The fixture paints a known pattern on the plane,
// and each test queues the answers the save dialog will give before it triggers an action.
// Afterwards it reads back the names offered, the errors reported and the files left in a
// temporary folder. The results are checked as soon as the trigger returns, so the export has to
// finish within it.
class PlaneExportFixture : public PlotFixture {
 protected:
  PlaneExportFixture() {
    AddPlaneExport(*plot);
    // Every pixel different in all three channels and from its neighbours,
    // so that a swapped channel, a shifted row or a scaled copy all show.
    TBitmap& bitmap = plot->Picture->Bitmap();
    for (int r = 0; r < 500; ++r) {
      std::uint8_t* row = bitmap.ScanLine(r);
      for (int c = 0; c < 500; ++c) {
        // The casts wrap modulo 256: column 100 of row 100 gets blue 300 - 256 = 44, green 100 and
        // red 400 - 256 = 144.
        row[3 * c] = static_cast<std::uint8_t>(c + 2 * r);      // blue
        row[3 * c + 1] = static_cast<std::uint8_t>(r);          // green
        row[3 * c + 2] = static_cast<std::uint8_t>(3 * c + r);  // red
      }
    }
  }

  QAction* Action(const QString& text) const {
    for (QAction* action : plot->actions())
      if (action->text() == text) return action;
    ADD_FAILURE() << "no action " << text.toStdString();
    return nullptr;
  }
  void Save() const { Action(QStringLiteral("Save Image\u2026"))->trigger(); }
  void Copy() const { Action(QStringLiteral("Copy Image"))->trigger(); }

  // Number of pixels of image that differ from the plane (any format).
  int Differences(const QImage& image) const {
    // A wrong size counts as every pixel differing. This also covers the null image of an empty
    // clipboard, so pixel() is never asked for a position outside the image.
    if (image.size() != QSize(500, 500)) return 500 * 500;
    int differing = 0;
    for (int r = 0; r < 500; ++r) {
      for (int c = 0; c < 500; ++c) {
        const TColor plane = At(c, r);
        const QRgb pixel = image.pixel(c, r);
        differing += RGBColor(static_cast<std::uint8_t>(qRed(pixel)),
                              static_cast<std::uint8_t>(qGreen(pixel)),
                              static_cast<std::uint8_t>(qBlue(pixel))) != plane;
      }
    }
    return differing;
  }

  // Members are built before the constructor's body and destroyed before the base class deletes
  // the plot, so the dialogs exist when AddPlaneExport runs.
  TRecordingDialogs dialogs;
  QTemporaryDir dir;
};

TEST_F(PlaneExportFixture, SaveWritesThePlaneAsA24BitPng) {
  const std::string path = dir.filePath(QStringLiteral("plane.png")).toStdString();
  dialogs.saveReplies = {path};
  Save();
  EXPECT_EQ(dialogs.namesOffered, std::vector<std::string>{"graph2d.png"});
  // The streamed front() is evaluated only when the expectation fails, that is, when there is an
  // error to show.
  EXPECT_TRUE(dialogs.errors.empty()) << dialogs.errors.front();

  QFile file(QString::fromStdString(path));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray header = file.read(26);
  ASSERT_EQ(header.size(), 26);
  EXPECT_EQ(header.left(4), QByteArray("\x89PNG"));
  // The signature takes 8 bytes, the chunk's length and type 4 each, and width and height 4 each,
  // which puts the bit depth at offset 24 and the colour type at 25.
  EXPECT_EQ(header.at(24), 8) << "bit depth";
  EXPECT_EQ(header.at(25), 2) << "colour type: RGB without alpha";
  EXPECT_EQ(Differences(QImage(QString::fromStdString(path))), 0);
}

TEST_F(PlaneExportFixture, SaveProposesTheLastNameAndCancelWritesNothing) {
  const std::string first = dir.filePath(QStringLiteral("first.png")).toStdString();
  // The replies are used in order: the first save gets a path, the second an empty optional, which
  // stands for Cancel.
  dialogs.saveReplies = {first, std::nullopt};
  Save();
  Save();
  EXPECT_EQ(dialogs.namesOffered, (std::vector<std::string>{"graph2d.png", first}));
  EXPECT_TRUE(dialogs.errors.empty());
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"first.png"});
}

TEST_F(PlaneExportFixture, FailedSaveSaysWhyAndWritesNothing) {
  const struct {
    const char* name;
    QString path;
  } cases[] = {
      {"missing folder", dir.filePath(QStringLiteral("no/such/plane.png"))},
      {"a folder", dir.path()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Errors add up over saves, so without this the second case would find two.
    dialogs.errors.clear();
    dialogs.saveReplies = {c.path.toStdString()};
    Save();
    ASSERT_EQ(dialogs.errors.size(), 1u);
    const std::string prefix = "Cannot save the image to " + c.path.toStdString() + ": ";
    // rfind from position 0 can match only at the start, which makes this a starts-with test.
    EXPECT_EQ(dialogs.errors[0].rfind(prefix, 0), 0u) << dialogs.errors[0];
    EXPECT_GT(dialogs.errors[0].size(), prefix.size()) << "a reason";
    EXPECT_TRUE(dialogs.faults.empty());
  }
  EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());
}

TEST_F(PlaneExportFixture, CopyPutsThePlaneOnTheClipboard) {
  // An image left by an earlier copy would otherwise let this pass without Copy doing anything.
  QGuiApplication::clipboard()->clear();
  Copy();
  EXPECT_EQ(Differences(QGuiApplication::clipboard()->image()), 0);
}

TEST_F(PlaneExportFixture, ContextMenuAndShortcuts) {
  EXPECT_EQ(plot->contextMenuPolicy(), Qt::ActionsContextMenu);
  // With this policy Qt builds the menu from actions() in list order, so the indices below are
  // menu positions. The assertion guards them.
  ASSERT_EQ(plot->actions().size(), 3);
  EXPECT_EQ(plot->actions()[0]->text(), QStringLiteral("Save Image\u2026"));
  EXPECT_EQ(plot->actions()[1]->text(), QStringLiteral("Print\u2026"));
  EXPECT_EQ(plot->actions()[2]->text(), QStringLiteral("Copy Image"));

  // The shortcuts as a user presses them, on the active plot window.
  plot->activateWindow();
  // Qt delivers a window's shortcuts only while it is active.
  ASSERT_TRUE(QTest::qWaitForWindowActive(plot));
  QGuiApplication::clipboard()->clear();
  QTest::keyClick(plot, Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(Differences(QGuiApplication::clipboard()->image()), 0);

  const std::string path = dir.filePath(QStringLiteral("keys.png")).toStdString();
  dialogs.saveReplies = {path};
  QTest::keyClick(plot, Qt::Key_S, Qt::ControlModifier);
  EXPECT_EQ(dialogs.namesOffered.size(), 1u);
  EXPECT_TRUE(QFile::exists(QString::fromStdString(path)));
}

TEST_F(PlaneExportFixture, SaveOntoAFullDiskKeepsTheEarlierPicture) {
  const QByteArray earlier = "an earlier picture";
  const TFullDisk disk({{QStringLiteral("plane.png"), earlier}});
  if (!disk.Mounted()) GTEST_SKIP() << "cannot mount a small file system here";
  const QString path = disk.Path(QStringLiteral("plane.png"));
  dialogs.saveReplies = {path.toStdString()};
  Save();
  ASSERT_EQ(dialogs.errors.size(), 1u);
  EXPECT_EQ(dialogs.errors[0],
            "Cannot save the image to " + path.toStdString() + ": No space left on device");
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(file.readAll(), earlier);
  // Hidden files are listed too, so that a temporary file left by the failed save would show, and
  // sorting by name fixes the order compared.
  EXPECT_EQ(QDir(disk.Folder()).entryList(QDir::Files | QDir::Hidden, QDir::Name),
            (QStringList{"filler", "plane.png"}));
}

}  // namespace
