#pragma once
// The guard around every event handler: the one place where a floating-point
// fault raised inside a handler is caught and shown, so that no exception
// ever crosses into Qt's event loop.

#include <functional>
#include <string>

/// Runs an event handler. A FloatingPointFault that ends it is caught here
/// and shown in the fault box (FaultBoxTitle's title); nothing else is
/// caught. Every control of the window layer calls its handlers through
/// this. An empty handler does nothing.
void InvokeHandler(const std::function<void()>& handler);

/// The fault box's title: the application object's while one exists
/// (Application.h), "graph2d" otherwise. SetFaultBoxTitle returns the one
/// it replaces, for the application object to put back.
const std::string& FaultBoxTitle();
std::string SetFaultBoxTitle(std::string title);
