#include "GraphRelations.h"

#include <algorithm>
#include <cstring>

#include "Fault.h"
#include "Interrupt.h"
#include "PlotRecord.h"
#include "ProvedCurve.h"

namespace {

template <class T>
void AppendBytes(std::string& key, const T& value) {
  char bytes[sizeof value];
  std::memcpy(bytes, &value, sizeof value);
  key.append(bytes, sizeof bytes);
}

// Everything a relation's layer depends on, as bytes.
std::string LayerKey(const TRelation& relation, TColor color, const TGraphView& window, int width,
                     int height) {
  std::string key;
  for (const TPostfixProgram& side : relation.Sides) {
    for (const TPostfixItem& item : side) {
      key += static_cast<char>(item.Kind);
      AppendBytes(key, item.Value);
      if (item.Kind == kindEnd) break;
    }
  }
  for (const TRelationSign sign : relation.Signs) key += static_cast<char>(sign);
  for (const auto value : {window.XMin, window.XMax, window.YMin, window.YMax}) {
    AppendBytes(key, value);
  }
  AppendBytes(key, color);
  AppendBytes(key, width);
  AppendBytes(key, height);
  return key;
}

// The painting of the states on white, as a layer: a pixel painted a of the
// way from white to the colour becomes the colour at opacity a, which laid
// over anything paints it a of the way to the colour, as PaintRelation
// paints a plane.
QImage LayerOf(const TBitmap& painted, TColor color) {
  const int width = painted.Width(), height = painted.Height();
  QImage layer(width, height, QImage::Format_ARGB32_Premultiplied);
  layer.fill(Qt::transparent);
  const int channels[3] = {RedOf(color), GreenOf(color), BlueOf(color)};
  // The channel that moves furthest from white tells the opacity best.
  int far = 0;
  for (int k = 1; k < 3; ++k) {
    if (255 - channels[k] > 255 - channels[far]) far = k;
  }
  const int reach = 255 - channels[far];
  for (int r = 0; r < height; ++r) {
    const std::uint8_t* from = painted.ScanLine(r);
    auto* to = reinterpret_cast<QRgb*>(layer.scanLine(r));
    for (int c = 0; c < width; ++c) {
      // The plane keeps its pixels blue first.
      const TColor at = PixelColor(from + 3 * c);
      const int pixel[3] = {RedOf(at), GreenOf(at), BlueOf(at)};
      if (pixel[0] == 255 && pixel[1] == 255 && pixel[2] == 255) continue;
      // A pixel in a colour of its own (an unknown pixel's tint) or a
      // colour as pale as white is laid whole.
      int alpha = 255;
      if (reach > 0) {
        alpha = std::clamp((255 - pixel[far]) * 255 / reach, 0, 255);
        const int red = channels[0] * alpha / 255, green = channels[1] * alpha / 255,
                  blue = channels[2] * alpha / 255;
        const int back = 255 - alpha;
        const bool tinted = std::abs(red + back - pixel[0]) > 2 ||
                            std::abs(green + back - pixel[1]) > 2 ||
                            std::abs(blue + back - pixel[2]) > 2;
        if (!tinted) {
          to[c] = qRgba(red, green, blue, alpha);
          continue;
        }
      }
      to[c] = qRgba(pixel[0], pixel[1], pixel[2], 255);
    }
  }
  return layer;
}

}  // namespace

std::shared_ptr<const TRelationLayer> TRelationLayers::Layer(const TGraphRow& row,
                                                             const TGraphView& window, int width,
                                                             int height, TSamplingWatch& watch) {
  if (!row.Relation || width <= 0 || height <= 0) return nullptr;
  std::string key = LayerKey(*row.Relation, row.Color, window, width, height);
  for (TEntry& entry : entries_) {
    if (entry.Key == key) {
      entry.Used = true;
      return entry.Layer;
    }
  }
  auto layer = std::make_shared<TRelationLayer>();
  TBitmapPlane plane(width, height);
  TPlotRecord plot(plane);
  try {
    // The plane's own mapping of the window: the pixels are the picture's.
    plot.SetWindow(window.XMin, window.XMax, window.YMin, window.YMax);
  } catch (const FloatingPointFault&) {
    return nullptr;
  }
  // The watch may stop the proof, which then leaves the rest unknown.
  class TStopping final : public TSamplingWatch {
   public:
    explicit TStopping(TSamplingWatch& outer) : outer_(outer) {}
    void Begin(const std::int32_t&, std::int32_t) override {}
    void Poll() override {
      try {
        outer_.Poll();
      } catch (const DrawInterrupted&) {
        stopped = true;
        throw;
      }
    }
    void End() override {}
    bool stopped = false;

   private:
    TSamplingWatch& outer_;
  } stopping(watch);
  layer->States = ProveRelation(*row.Relation, MappingOf(plot), ParameterIntervals(plot),
                                TProofBudget{}, stopping);
  layer->Completed = !stopping.stopped;
  PaintRelation(plane, layer->States, row.Color);
  layer->Layer = LayerOf(plane.PlaneBitmap(), row.Color);
  if (layer->Completed) entries_.push_back({std::move(key), layer, true});
  return layer;
}

void TRelationLayers::BeginPicture() {
  for (TEntry& entry : entries_) entry.Used = false;
}

void TRelationLayers::EndPicture() {
  std::erase_if(entries_, [](const TEntry& entry) { return !entry.Used; });
}
