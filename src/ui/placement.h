#pragma once
// Where a secondary window opens.

class QWidget;

namespace zelt {

/// Moves `window` (already shown, so that its frame is known) to be centred
/// over `parent`, or over its screen when there is no parent, and then into
/// the available area of the screen it opens on, wholly when it fits.
void PlaceOver(QWidget& window, const QWidget* parent);

}  // namespace zelt
