#pragma once
// The relations of the graph workspace's picture: each row of a relation
// between x and y (x^2 + y^2 = 4, y > sin x) proved pixel by pixel at the
// picture's device pixels (ProvedRelation.h) and painted as the control
// panel's proved pictures paint it (PaintRelation), onto a layer of its own
// that the picture lays over its grid: in an image and in a vector picture
// alike, so that both show the same pixels.

#include <QImage>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "GraphScene.h"
#include "ProvedRelation.h"
#include "Sampler.h"

/// A relation row as painted for a picture: the proved states, and the
/// layer that holds their painting (premultiplied, transparent where
/// nothing is painted: a pixel painted a of the way from white to a colour
/// is that colour at opacity a).
struct TRelationLayer {
  TRelationStates States;
  QImage Layer;
  /// Whether the proof ran to its end (otherwise the watch stopped it).
  bool Completed = true;
};

/// Relation rows' layers, kept from one picture to the next by everything
/// they depend on (the sides' programs, their signs, the colour, the window
/// and the picture's size): a picture painted again, or after another row
/// changed, proves no relation again.
class TRelationLayers {
 public:
  /// The row's layer over the window at width x height device pixels,
  /// proved now with the watch polled (Begin and End are not called), or
  /// kept from the picture before. A layer that the watch stopped is given
  /// but not kept.
  std::shared_ptr<const TRelationLayer> Layer(const TGraphRow& row, const TGraphView& window,
                                              int width, int height, TSamplingWatch& watch);
  /// A picture begins: layers it does not ask for are let go at its end.
  void BeginPicture();
  void EndPicture();
  std::size_t Size() const { return entries_.size(); }

 private:
  struct TEntry {
    std::string Key;
    std::shared_ptr<const TRelationLayer> Layer;
    bool Used = false;
  };
  std::vector<TEntry> entries_;
};
