#pragma once
// Floating-point faults of the numeric run time.
//
// The run time detects a fault by looking at values (a finite operand that
// gives a non-finite result, a zero divisor, an integer out of range), never
// through hardware traps or the fenv flags, which the optimiser may reorder.
// A fault is thrown as FloatingPointFault; the engine and the plot never
// catch it. The control panel catches it only to record how a Draw ended: a
// Draw records it and throws it on, a replay keeps it as the replayed Draw's
// outcome, and the readout and the view changes turn it into their text.
// Every event handler runs through the fault guard (FaultGuard.h's
// InvokeHandler), which catches what reaches it and shows the fault box, so
// that no exception ever crosses into Qt's event loop.

#include <exception>

/// The three faults the run time raises.
enum class TFaultKind {
  Overflow,          ///< a result beyond the double (or, for ExpReal, the extended) range
  ZeroDivide,        ///< a non-zero number divided by zero
  InvalidOperation,  ///< 0/0, a NaN, or an integer conversion out of the 32-bit range
};

/// The exception that carries a fault; what() is the fault's text without a
/// full stop: "Floating point overflow", "Floating point division by zero" or
/// "Invalid floating point operation".
class FloatingPointFault : public std::exception {
 public:
  explicit FloatingPointFault(TFaultKind kind) noexcept : kind_(kind) {}
  /// Which fault this is.
  TFaultKind Kind() const noexcept { return kind_; }
  /// The fault's text, ASCII, no trailing full stop.
  const char* what() const noexcept override;

 private:
  TFaultKind kind_;
};

/// The text of a fault kind, as what() returns it.
const char* FaultText(TFaultKind kind) noexcept;

/// Throws FloatingPointFault(kind). Kept out of line so that the checks on the
/// hot paths stay small.
[[noreturn]] void RaiseFault(TFaultKind kind);
