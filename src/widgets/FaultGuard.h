#pragma once
// The guard around every event handler: the one place where a floating-point
// fault raised inside a handler is caught and shown, so that no exception
// ever crosses into Qt's event loop.

#include <functional>

/// Runs an event handler. A FloatingPointFault that ends it is caught here
/// and shown in the application's fault box (the application object's, or
/// one titled "graph2d" when there is none); nothing else is caught. Every
/// control of the window layer calls its handlers through this. An empty
/// handler does nothing.
void InvokeHandler(const std::function<void()>& handler);
