// Web addresses open in the user's browser; where none can be started, the
// address is shown so that it can be copied and opened by hand.
#pragma once

class Platform;
class QUrl;
class QWidget;

void OpenWebAddress(Platform& platform, QWidget* parent, const QUrl& url);
