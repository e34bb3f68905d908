#pragma once
// A full disk for tests of writes that fail half-way: a small file system of
// its own, mounted on a temporary folder and filled up but for the files a
// test puts there first. Needs the right to mount (root); a test without it
// skips.
#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <utility>
#include <vector>

class TFullDisk {
 public:
  /// Mounts the file system and writes each (name, content) into it, then
  /// fills what is left with a file named "filler". Mounted() says whether
  /// it worked.
  explicit TFullDisk(const std::vector<std::pair<QString, QByteArray>>& files) {
    QProcess mount;
    mount.start(QStringLiteral("mount"),
                {"-t", "tmpfs", "-o", "size=64k", "graph2d-test", dir_.path()});
    mounted_ = mount.waitForFinished(30'000) && mount.exitStatus() == QProcess::NormalExit &&
               mount.exitCode() == 0;
    if (!mounted_) return;
    for (const auto& [name, content] : files) {
      QFile file(Path(name));
      if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size() ||
          !file.flush()) {
        mounted_ = false;
      }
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

  bool Mounted() const { return mounted_; }
  QString Path(const QString& name) const { return dir_.filePath(name); }
  QString Folder() const { return dir_.path(); }

 private:
  QTemporaryDir dir_;
  bool mounted_ = false;
};
