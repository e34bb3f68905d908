#pragma once
// A full disk for tests of writes that fail half-way: a small file system of
// its own, mounted on a temporary folder and filled up but for the files a
// test puts there first: its bytes, or its inodes (no new file can be made
// although bytes are left). Needs the right to mount (root); a test without
// it skips.
#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <utility>
#include <vector>

class TFullDisk {
 public:
  enum class TFill {
    Bytes,   ///< what is left goes into a file named "filler"
    Inodes,  ///< empty files "filler-1", "filler-2", … until no more can be made
  };

  /// Mounts the file system and writes each (name, content) into it, then
  /// fills what is left. Mounted() says whether it worked.
  explicit TFullDisk(const std::vector<std::pair<QString, QByteArray>>& files,
                     TFill fill = TFill::Bytes) {
    QProcess mount;
    mount.start(
        QStringLiteral("mount"),
        {"-t", "tmpfs", "-o",
         fill == TFill::Bytes ? QStringLiteral("size=64k") : QStringLiteral("size=1m,nr_inodes=16"),
         "graph2d-test", dir_.path()});
    mounted_ = mount.waitForFinished(30'000) && mount.exitStatus() == QProcess::NormalExit &&
               mount.exitCode() == 0;
    if (!mounted_) return;
    for (const auto& [name, content] : files) {
      QFile file(Path(name));
      if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size() ||
          !file.flush()) {
        ready_ = false;
      }
    }
    if (fill == TFill::Inodes) {
      for (int i = 1; i < 1000; ++i) {
        QFile filler(Path(QStringLiteral("filler-%1").arg(i)));
        if (!filler.open(QIODevice::WriteOnly)) return;
      }
      ready_ = false;  // the inodes never ran out
      return;
    }
    QFile filler(Path(QStringLiteral("filler")));
    if (!filler.open(QIODevice::WriteOnly)) return;
    const QByteArray block(1024, 'x');
    while (filler.write(block) == block.size() && filler.flush()) {
    }
  }
  ~TFullDisk() {
    if (mounted_) QProcess::execute(QStringLiteral("umount"), {dir_.path()});
  }
  TFullDisk(const TFullDisk&) = delete;
  TFullDisk& operator=(const TFullDisk&) = delete;

  /// Mounted, with the files in it, and full.
  bool Mounted() const { return mounted_ && ready_; }
  QString Path(const QString& name) const { return dir_.filePath(name); }
  QString Folder() const { return dir_.path(); }

 private:
  QTemporaryDir dir_;
  bool mounted_ = false;  // to be unmounted
  bool ready_ = true;
};
