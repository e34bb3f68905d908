/*
 * Maps each fault kind to a string literal, so what() hands out text without allocating or owning
 * it.
 */
#include "Fault.h"

const char* FaultText(TFaultKind kind) noexcept {
  switch (kind) {
    case TFaultKind::Overflow:
      return "Floating point overflow";
    case TFaultKind::ZeroDivide:
      return "Floating point division by zero";
    case TFaultKind::InvalidOperation:
      return "Invalid floating point operation";
  }
  // Reached only by a value outside the three enumerators; the result stays non-null.
  return "Invalid floating point operation";
}

const char* FloatingPointFault::what() const noexcept { return FaultText(kind_); }

void RaiseFault(TFaultKind kind) { throw FloatingPointFault(kind); }
