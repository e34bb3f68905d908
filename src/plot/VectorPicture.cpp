#include "VectorPicture.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFontInfo>
#include <QFontMetrics>
#include <QMarginsF>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPen>
#include <QSvgGenerator>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <climits>
#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>

#include "Interrupt.h"

TRecordingPlane::TRecordingPlane(int width, int height, double pixelRatio) {
  bitmap_.SetWidth(width);
  bitmap_.SetHeight(height);
  picture_.Width = width;
  picture_.Height = height;
  picture_.PixelRatio = pixelRatio;
}

void TRecordingPlane::CurveSegment(std::int32_t from, double x1, double y1, double x2, double y2,
                                   TColor color) {
  std::vector<TVectorItem>& items = picture_.Items;
  // A Draw's first segment starts at index 0, which no run ends before, so
  // two Draws never share a run.
  if (!items.empty() && items.back().Kind == TVectorItem::TKind::Curve &&
      items.back().LastIndex == from && items.back().Color == color) {
    items.back().Points.append(QPointF(x2, y2));
    items.back().LastIndex = from + 1;
    return;
  }
  TVectorItem item;
  item.Kind = TVectorItem::TKind::Curve;
  item.Color = color;
  item.Points = QPolygonF{QPointF(x1, y1), QPointF(x2, y2)};
  item.LastIndex = from + 1;
  items.push_back(std::move(item));
}

void TRecordingPlane::CanvasLine(int x1, int y1, int x2, int y2, TColor color) {
  TVectorItem item;
  item.Kind = TVectorItem::TKind::Line;
  item.Color = color;
  item.Points = QPolygonF{QPointF(x1, y1), QPointF(x2, y2)};
  picture_.Items.push_back(std::move(item));
}

void TRecordingPlane::Text(int x, int y, const std::string& text, const QFont& font, TColor color) {
  TVectorItem item;
  item.Kind = TVectorItem::TKind::Text;
  item.Color = color;
  item.Points = QPolygonF{QPointF(x, y)};
  item.Text = QString::fromStdString(text);
  item.Font = font;
  picture_.Items.push_back(std::move(item));
}

void TRecordingPlane::PixelRun(int x1, int row, int x2, TColor color) {
  std::vector<TVectorItem>& items = picture_.Items;
  if (items.empty() || items.back().Kind != TVectorItem::TKind::Pixels ||
      items.back().Color != color) {
    TVectorItem item;
    item.Kind = TVectorItem::TKind::Pixels;
    item.Color = color;
    items.push_back(std::move(item));
  }
  items.back().Points << QPointF(x1, row) << QPointF(x2, row);
}

TVectorPicture TRecordingPlane::Picture(const TPlotRecord& plot) const {
  TVectorPicture picture = picture_;
  picture.PixelsPerUnitX = std::fabs(plot.ScaleX);
  picture.PixelsPerUnitY = std::fabs(plot.ScaleY);
  return picture;
}

namespace {

// The painting's points, as its watch counts them: a curve's are its
// samples, which is what the progress window counts for a Draw.
std::int32_t PointsOf(const TVectorPicture& picture) {
  std::int64_t points = 0;
  for (const TVectorItem& item : picture.Items) points += item.Points.size();
  return static_cast<std::int32_t>(std::min<std::int64_t>(points, INT32_MAX));
}

// Begin and End of a painting's watch, End however the painting ends;
// `done` counts the points painted.
class TWatchedPainting {
 public:
  TWatchedPainting(TSamplingWatch& watch, const TVectorPicture& picture, std::int32_t& done)
      : watch_(watch), done_(done) {
    watch_.Begin(done_, PointsOf(picture));
  }
  ~TWatchedPainting() { watch_.End(); }
  TWatchedPainting(const TWatchedPainting&) = delete;
  TWatchedPainting& operator=(const TWatchedPainting&) = delete;
  void Before() { watch_.Poll(); }
  void After(const TVectorItem& item) {
    done_ = static_cast<std::int32_t>(
        std::min<std::int64_t>(std::int64_t{done_} + item.Points.size(), INT32_MAX));
  }

 private:
  TSamplingWatch& watch_;
  std::int32_t& done_;
};

// Paints the plane's items with the plane's geometry stretched by kx
// across and ky down, in painter coordinates whose unit is the pen's and
// the font's: a line one plane pixel wide and a label keep their width and
// shape however unlike the two stretches are, so a printout in a true
// scale has both axes equally wide and its labels as the plane shows them.
// `clip` for the devices that keep a clip (the SVG's view box is its clip
// already).
void PaintItems(QPainter& painter, const TVectorPicture& picture, double kx, double ky, bool clip,
                TSamplingWatch& watch) {
  const auto map = [kx, ky](QPointF point) { return QPointF(point.x() * kx, point.y() * ky); };
  const QRectF plane(0, 0, picture.Width * kx, picture.Height * ky);
  painter.fillRect(plane, Qt::white);
  if (clip) painter.setClipRect(plane, Qt::IntersectClip);
  const QPointF middle(0.5, 0.5);
  std::int32_t done = 0;
  TWatchedPainting watching(watch, picture, done);
  for (const TVectorItem& item : picture.Items) {
    watching.Before();
    const QColor color = ToQColor(item.Color);
    switch (item.Kind) {
      case TVectorItem::TKind::Curve: {
        // Both ends of a raster segment are drawn: round ends and joins.
        painter.setPen(QPen(color, 1.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        QPolygonF points = item.Points.translated(middle);
        for (QPointF& point : points) point = map(point);
        painter.drawPolyline(points);
        break;
      }
      case TVectorItem::TKind::Line: {
        // The canvas draws from the first pixel up to the last one, which
        // it leaves out: flat ends half a pixel back from the middles of
        // both, along the line's longer direction.
        const QPointF from = item.Points[0], to = item.Points[1];
        const QPointF d = to - from;
        const double major = std::max(std::fabs(d.x()), std::fabs(d.y()));
        if (major == 0) break;
        const QPointF back = middle - d * (0.5 / major);
        painter.setPen(QPen(color, 1.0, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
        painter.drawLine(QLineF(map(from + back), map(to + back)));
        break;
      }
      case TVectorItem::TKind::Pixels: {
        // Whole pixels, as the plane holds them: no smoothing of their
        // edges, which would blend neighbouring runs.
        const bool smooth = painter.testRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::Antialiasing, false);
        for (qsizetype i = 0; i + 1 < item.Points.size(); i += 2) {
          const QPointF from = item.Points[i];
          painter.fillRect(QRectF(from.x(), from.y(), item.Points[i + 1].x() - from.x(), 1.0),
                           color);
        }
        painter.setRenderHint(QPainter::Antialiasing, smooth);
        break;
      }
      case TVectorItem::TKind::Text: {
        // The canvas writes with its baseline at the cell's top plus the
        // ascent; smoothed here, as a document's text is. The cell keeps
        // its middle where the geometry puts it, so a tick's label stays
        // centred on its tick.
        // The family the plane's text was laid out in, named as it is
        // installed, so that a viewer finds the same one.
        QFont font = item.Font;
        font.setFamily(QFontInfo(item.Font).family());
        font.setStyleStrategy(QFont::PreferDefault);
        painter.setFont(font);
        painter.setPen(color);
        const QFontMetrics metrics(item.Font);
        const QPointF half(metrics.horizontalAdvance(item.Text) / 2.0, metrics.height() / 2.0);
        const QPointF topLeft = map(item.Points[0] + half) - half;
        painter.drawText(topLeft + QPointF(0, metrics.ascent()), item.Text);
        break;
      }
    }
    watching.After(item);
  }
}

// Paints the picture stretched over target. A stop of the watch passes on
// with the painter as it was.
void PaintInto(QPainter& painter, const TVectorPicture& picture, const QRectF& target, bool clip,
               TSamplingWatch& watch) {
  if (picture.Width <= 0 || picture.Height <= 0) return;
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.translate(target.topLeft());
  // Pens and fonts take the smaller stretch, so that nothing drawn grows
  // past the room the geometry gives it.
  const double sx = target.width() / picture.Width, sy = target.height() / picture.Height;
  const double scale = std::min(sx, sy);
  if (!(scale > 0)) {
    painter.restore();
    return;
  }
  painter.scale(scale, scale);
  try {
    PaintItems(painter, picture, sx / scale, sy / scale, clip, watch);
  } catch (...) {
    painter.restore();
    throw;
  }
  painter.restore();
}

// Paints into a painter begun on a generator of bytes, and ends it, also
// when the watch stops the painting.
void PaintAndEnd(QPainter& painter, const TVectorPicture& picture, const QRectF& target, bool clip,
                 TSamplingWatch& watch) {
  try {
    PaintInto(painter, picture, target, clip, watch);
  } catch (...) {
    painter.end();
    throw;
  }
  painter.end();
}

}  // namespace

void PaintVectorPicture(QPainter& painter, const TVectorPicture& picture, const QRectF& target) {
  TSamplingWatch watch;
  PaintInto(painter, picture, target, true, watch);
}

namespace {

// The SVG generator keeps the document's body as text and writes it out
// when the painter ends; the PDF writer compresses the whole page then.
// Neither can be interrupted, and for a page of thousands of Draws each
// takes from a fraction of a second to seconds. So a picture is painted
// on a thread of its own while the caller's thread only watches: it gives
// the watch its turns, and when the watch stops, the painting is told to
// stop at its next item and whatever is left finishes on its own, its
// bytes dropped. Painted wholly there, fonts included, so that nothing of
// it is shared with the caller's thread while it runs.
struct TPaintJob {
  TVectorPicture Picture;
  std::atomic<bool> Stop{false};
  std::atomic<std::int32_t> Done{0};  // points painted
  std::mutex Mutex;
  std::condition_variable Ended;
  bool Finished = false;  // under Mutex, with what follows
  QByteArray Bytes;
  std::string Reason;
  bool Stopped = false;
};

// Jobs still running, left by a caller that stopped watching them.
std::mutex jobsMutex;
std::condition_variable jobsEnded;
int runningJobs = 0;

// The watch of the thread that paints: stops at its next item once told.
class TJobWatch final : public TSamplingWatch {
 public:
  explicit TJobWatch(TPaintJob& job) : job_(job) {}
  void Begin(const std::int32_t& done, std::int32_t /*expected*/) override { done_ = &done; }
  void Poll() override {
    if (done_ != nullptr) job_.Done.store(*done_, std::memory_order_relaxed);
    if (job_.Stop.load(std::memory_order_relaxed)) throw DrawInterrupted();
  }

 private:
  TPaintJob& job_;
  const std::int32_t* done_ = nullptr;
};

// Makes the picture's bytes on the thread that calls it; begins the
// painter on its generator, or says why not.
using TPaint = QByteArray (*)(const TVectorPicture& picture, std::string& reason,
                              TSamplingWatch& watch);

QByteArray SvgHere(const TVectorPicture& picture, std::string& reason, TSamplingWatch& watch) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  {
    QSvgGenerator generator;
    generator.setOutputDevice(&buffer);
    generator.setSize(QSize(picture.Width, picture.Height));
    generator.setViewBox(QRectF(0, 0, picture.Width, picture.Height));
    generator.setResolution(static_cast<int>(std::lround(96 * picture.PixelRatio)));
    generator.setTitle(QStringLiteral("graph2d"));
    QPainter painter;
    if (!painter.begin(&generator)) {
      reason = "the SVG generator could not be started";
      return {};
    }
    // Identity: the picture's coordinates are the plane's.
    PaintAndEnd(painter, picture, QRectF(0, 0, picture.Width, picture.Height), false, watch);
  }
  return bytes;
}

QByteArray PdfHere(const TVectorPicture& picture, std::string& reason, TSamplingWatch& watch) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  {
    QPdfWriter writer(&buffer);
    writer.setCreator(QStringLiteral("graph2d"));
    writer.setTitle(QStringLiteral("graph2d"));
    // 96 pixels of the layout to the inch: 72 points.
    const double points = 72.0 / 96.0 / picture.PixelRatio;
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    writer.setPageSize(QPageSize(QSizeF(picture.Width * points, picture.Height * points),
                                 QPageSize::Point, QString(), QPageSize::ExactMatch));
    QPainter painter;
    if (!painter.begin(&writer)) {
      reason = "the PDF writer could not be started";
      return {};
    }
    PaintAndEnd(painter, picture, QRectF(0, 0, writer.width(), writer.height()), true, watch);
  }
  return bytes;
}

void RunJob(TPaintJob& job, TPaint paint) {
  QByteArray bytes;
  std::string reason;
  bool stopped = false;
  TJobWatch watch(job);
  try {
    bytes = paint(job.Picture, reason, watch);
  } catch (const DrawInterrupted&) {
    stopped = true;
  } catch (const std::exception& error) {
    reason = error.what();  // out of memory, say: told, not the program's end
  }
  std::lock_guard lock(job.Mutex);
  job.Bytes = std::move(bytes);
  job.Reason = std::move(reason);
  job.Stopped = stopped;
  job.Finished = true;
  job.Ended.notify_all();
}

// Waits for the jobs left running: the application's fonts must outlive
// them.
void WaitForLeftJobs() {
  std::unique_lock lock(jobsMutex);
  jobsEnded.wait(lock, [] { return runningJobs == 0; });
}

// Paints on a thread of its own, watched from this one (see TPaintJob).
QByteArray PaintedApart(TPaint paint, const TVectorPicture& picture, std::string& reason,
                        TSamplingWatch& watch) {
  static const bool waitsAtQuit = [] {
    if (QCoreApplication::instance() != nullptr) {
      QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit,
                       WaitForLeftJobs);
    }
    return true;
  }();
  (void)waitsAtQuit;
  auto job = std::make_shared<TPaintJob>();
  // Its lists are shared, not copied, and only read. A font keeps what it
  // resolved in what its copies share, so each thread gets fonts of its own.
  job->Picture = picture;
  for (TVectorItem& item : job->Picture.Items) {
    if (item.Kind != TVectorItem::TKind::Text) continue;
    QFont own;
    own.fromString(item.Font.toString());
    item.Font = own;
  }
  {
    std::lock_guard lock(jobsMutex);
    ++runningJobs;
  }
  std::thread worker([job, paint] {
    RunJob(*job, paint);
    std::lock_guard lock(jobsMutex);
    --runningJobs;
    jobsEnded.notify_all();
  });
  std::int32_t done = 0;
  TWatchedPainting watching(watch, picture, done);
  for (;;) {
    done = job->Done.load(std::memory_order_relaxed);
    try {
      watching.Before();
    } catch (...) {
      job->Stop.store(true, std::memory_order_relaxed);
      worker.detach();
      throw;
    }
    std::unique_lock lock(job->Mutex);
    if (job->Ended.wait_for(lock, std::chrono::milliseconds(10), [&] { return job->Finished; })) {
      break;
    }
  }
  worker.join();
  if (job->Stopped) throw DrawInterrupted();  // only a stop of ours stops it
  reason = job->Reason;
  return std::move(job->Bytes);
}

}  // namespace

QByteArray SvgBytes(const TVectorPicture& picture, std::string& reason, TSamplingWatch& watch) {
  return PaintedApart(SvgHere, picture, reason, watch);
}

QByteArray PdfBytes(const TVectorPicture& picture, std::string& reason, TSamplingWatch& watch) {
  return PaintedApart(PdfHere, picture, reason, watch);
}

bool PaintingLeftRunning() {
  std::lock_guard lock(jobsMutex);
  return runningJobs > 0;
}
