/*
 * Hands a web address to the platform and, when the platform reports that it could not open it,
 * offers the address as text, copying it to the clipboard only if that offer is accepted.
 */
#include "shared/web_link.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QUrl>

#include "numbers/messages.h"
#include "shared/platform.h"

void OpenWebAddress(Platform& platform, QWidget* parent, const QUrl& url) {
  if (platform.OpenUrl(url)) return;
  const QString address = url.toString();
  if (platform.OfferAddressCopy(parent, QString::fromUtf8(velmora::kApplicationTitle.data(),
                                                          static_cast<qsizetype>(velmora::kApplicationTitle.size())),
                                QString::fromStdString(velmora::MessageText(velmora::msg::WEB_NO_BROWSER)), address))
    QGuiApplication::clipboard()->setText(address);
}
