// The Qt application of the drawing commands: Qt's offscreen platform, chosen before the
// application object exists, so that pictures are drawn without a display.
#pragma once

#include <QGuiApplication>
#include <memory>

namespace lumetra::cli {

// A new application, or nullptr when one exists already (the tests run commands in-process).
std::unique_ptr<QGuiApplication> StartOffscreenApplication();

}  // namespace lumetra::cli
