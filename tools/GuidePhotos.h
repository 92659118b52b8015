#pragma once

#include <QImage>

// Photos of the guide's invented singers, painted here so that the guide shows photos that look
// like photos without borrowing anyone's picture: a singer on a lit stage, one for each sample
// singer (0, 1, 2), each in its own light.
namespace GuidePhotos
{

QImage singer(int which);

} // namespace GuidePhotos
